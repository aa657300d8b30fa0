#ifndef UILIB_STYLE_CDRAWABLE_H
#define UILIB_STYLE_CDRAWABLE_H

// Mix-in of every themed object: it carries the style type id the theme
// configures by and stays registered with the style registry while it lives,
// so that a theme change reaches it through applyStyle(). A negative id
// marks an object that is not styled.
class CDrawable
{
public:
    explicit CDrawable(int styleType);
    virtual ~CDrawable();

    // Re-applies the current theme; implementations read styleType().
    virtual void applyStyle() = 0;

    int styleType() const;
    bool isStyled() const;
    void setStyleType(int type);

private:
    CDrawable(const CDrawable &) = delete;
    CDrawable &operator=(const CDrawable &) = delete;

    class Private;
    Private *d;
};

#endif
