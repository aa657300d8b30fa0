#pragma once

class QHBoxLayout;
class QVBoxLayout;

// The sections and rows of a panel stand 24 pixels in from both sides. A
// spacing of -1 keeps the style's.
QVBoxLayout *insetColumn(int spacing = -1);
QHBoxLayout *insetRow(int spacing = -1);
