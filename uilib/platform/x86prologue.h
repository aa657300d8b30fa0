#pragma once

#include <cstdint>

// Length of the whole instructions at the start of code that cover at least
// minimum bytes, or -1 when one of them is not on the list of instructions
// that run the same at any address (pushes, register moves, stack and frame
// arithmetic, loads and stores through registers, the stack-guard load).
// Anything relative to the instruction pointer (calls, jumps, RIP-relative
// operands) or that ends the function stops the copy.
int x86CopyablePrologueLength(const std::uint8_t *code, int minimum);
