#pragma once

#include "tools/DrawingTool.h"

#include "scene/data/UniqueId.h"

#include <QVariantMap>

#include <functional>

namespace Vorn {

class PaperProperties;
class TitleBlockLayout;

// AnnotationTool: "Annotation". A click places an annotation ("Insert
// Annotation") of the shape chosen as insertion mode (text, box, bubble or
// arrow; box by default); the callout shapes take a second click for the point
// the callout aims at ("Set Callout Target").
class AnnotationTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit AnnotationTool(QObject *parent = nullptr);

    QList<ToolInsertionMode> insertionModes() const override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;

    bool calloutPending() const { return m_pendingCallout; }

private:
    bool m_pendingCallout = false;
    UniqueId m_pendingAnnotation;
};

// ScaleBarTool: "Scale Bar". Every click places a scale bar ("Insert Scale
// Bar") measuring in the system of the display unit (imperial or metric).
class ScaleBarTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit ScaleBarTool(QObject *parent = nullptr);
    void placePoint(QPointF point, Document *document) override;
};

// TitleBlockTool: "Title Block". A click while a sheet is being edited puts the
// layout chosen in the Title Block window on that sheet ("Sheet Title Block").
// The main window sets the layout provider; the paperwork area installs the
// step that builds the title block instance from the layout.
class TitleBlockTool : public Tool
{
    Q_OBJECT

public:
    using LayoutProvider = std::function<TitleBlockLayout *(Document *)>;
    // Places, updates or removes the sheet's title block instance from its
    // "TitleBlockLayout" link, inside the open transaction.
    using Assigner = std::function<void(Document *, PaperProperties *, const QVariantMap &overrides)>;

    explicit TitleBlockTool(QObject *parent = nullptr);

    int surface() const override { return 0; }
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;

    LayoutProvider layoutProvider;
    static void setAssigner(Assigner assigner);
};

} // namespace Vorn
