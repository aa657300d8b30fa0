#pragma once

class QTextOption;

namespace Glob {

// Lets a widget adjust the default text option of its own text document
// before the document receives it.
class ITextOptionCallback
{
public:
    virtual void adjustTextOption(QTextOption &option) = 0;
    virtual ~ITextOptionCallback() = default;
};

} // namespace Glob
