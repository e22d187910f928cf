#include "tools/ToolboxOnlyTools.h"

namespace Vorn {

AlignDistributeTool::AlignDistributeTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Align & Distribute"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/AlignDistribute.svg"));
    updateShortcutAndToolTip();
}

void AlignDistributeTool::activate(Document *doc)
{
    Tool::activate(doc);
    Q_EMIT activated(doc);
}

void AlignDistributeTool::deactivate()
{
    Q_EMIT deactivated();
    Tool::deactivate();
}

DuplicateTool::DuplicateTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Duplicate"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Duplicate.svg"));
    updateShortcutAndToolTip();
}

PlaceholderTool::PlaceholderTool(const QString &text, const QString &iconPath, QObject *parent)
    : Tool(parent)
{
    setText(text);
    setIconPath(iconPath);
    updateShortcutAndToolTip();
}

CableRunTool::CableRunTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Cable Run"), QStringLiteral(":/icons/tools/audio/CableRun.svg"), parent)
{
}

ConvertShapeTool::ConvertShapeTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Convert Shape"), QStringLiteral(":/icons/tools/drawing/ConvertShape.svg"),
                      parent)
{
}

DetailCalloutTool::DetailCalloutTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Detail Callout"), QStringLiteral(":/icons/tools/drawing/DetailCallout.svg"),
                      parent)
{
}

GroupTool::GroupTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Group"), QStringLiteral(":/icons/tools/drawing/Group.svg"), parent)
{
}

ImageFillTool::ImageFillTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Image Fill"), QStringLiteral(":/icons/tools/drawing/ImageFill.svg"), parent)
{
}

LineStyleTool::LineStyleTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Line Style"), QStringLiteral(":/icons/tools/drawing/LineStyle.svg"), parent)
{
}

LineWeightTool::LineWeightTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Line Weight"), QStringLiteral(":/icons/tools/drawing/LineWeight.svg"), parent)
{
}

SmartGuidesTool::SmartGuidesTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Smart Guides"), QStringLiteral(":/icons/tools/drawing/SmartGuides.svg"),
                      parent)
{
}

SnappingTool::SnappingTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Snapping"), QStringLiteral(":/icons/tools/drawing/Snapping.svg"), parent)
{
}

SolidFillTool::SolidFillTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Solid Fill"), QStringLiteral(":/icons/tools/drawing/SolidFill.svg"), parent)
{
}

} // namespace Vorn
