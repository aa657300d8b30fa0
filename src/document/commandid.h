#pragma once

// The ids of the undo commands. Ids are compared within one stack only, so the
// collage stack reuses 3; -1 never merges.
namespace CommandId {
enum : int {
    NoMerge = -1,
    AddItem = 0,
    DeleteItem = 1,
    AddFilter = 2,
    ChangeItem = 3,
    CollageSize = 3,
    Properties = 4,
    ChangeBlur = 6,
    StartBlur = 7,
    FinishBlur = 8,
    Flatten = 9,
    Crop = 10,
    Resize = 11,
    Rotate = 12,
    Flip = 13,
    AutoEnhance = 14,
    ImageEnhancement = 15,
    FinishEnhancement = 16,
    TextTyping = 17,
    TextLineBreak = 18,
    TextDeletion = 19,
    NudgeItem = 20,
};
} // namespace CommandId
