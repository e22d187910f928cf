#pragma once

#include <QObject>

namespace Vorn {

class SceneObject2D;

// ToolDefaults: the stroke and fill that newly made 2D objects receive. One
// application-wide object; the creation commands and placement operations copy
// its values onto what they create. They are application preferences kept in
// the native settings store under "ToolDefaults/": read when the object is
// first asked for, all six written again after every change. A stored value
// that is missing or damaged (not a number, not a flag, an opacity outside
// 0..1) keeps the built-in default.
class ToolDefaults : public QObject
{
    Q_OBJECT

public:
    static ToolDefaults &instance();

    quint32 strokeColor() const { return m_strokeColor; }
    double strokeWidth() const { return m_strokeWidth; }
    int strokeStyle() const { return m_strokeStyle; }
    quint32 fillColor() const { return m_fillColor; }
    double fillOpacity() const { return m_fillOpacity; }
    bool isClosed() const { return m_closed; }

    void setStrokeColor(quint32 color);
    void setStrokeWidth(double width);
    void setStrokeStyle(int style);
    void setFillColor(quint32 color);
    void setFillOpacity(double opacity);
    void setClosed(bool closed);

    // applyTo: "StrokeColor", "StrokeWidth", "StrokeStyle", "FillColor",
    // "FillOpacity" and, when asked, "IsClosed" from the current values, through
    // the recording setters. A null object is ignored.
    void applyTo(SceneObject2D *object, bool withClosed) const;

    // load: reads the six keys over the current values. save: writes all six.
    void load();
    void save() const;

Q_SIGNALS:
    void changed();

private:
    ToolDefaults();
    // Stores the value and announces it when it differs.
    template <typename T>
    void update(T &slot, T value);

    quint32 m_strokeColor = 0xff000000u;
    // The width every new 2D object has of itself: a width of 0 draws no
    // outline, and a line drawn with untouched defaults must show.
    double m_strokeWidth = 1.0;
    int m_strokeStyle = 0;
    quint32 m_fillColor = 0xffffffffu;
    double m_fillOpacity = 1.0;
    bool m_closed = false;
};

} // namespace Vorn
