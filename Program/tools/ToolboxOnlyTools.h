#pragma once

#include "tools/Tool.h"

namespace Vorn {

// The toolbox entries without canvas behaviour of their own. The placeholders
// carry a name and an icon only; every tool set refuses them, so they never
// become active. "Duplicate" is a real entry whose activation request the main
// window turns into its duplicate command; "Align & Distribute" only announces
// its activation (the function itself is the Align & Distribute panel).

class AlignDistributeTool : public Tool
{
    Q_OBJECT

public:
    explicit AlignDistributeTool(QObject *parent = nullptr);
    void activate(Document *document) override;
    void deactivate() override;

Q_SIGNALS:
    void activated(Vorn::Document *doc);
    void deactivated();
};

class DuplicateTool : public Tool
{
    Q_OBJECT

public:
    explicit DuplicateTool(QObject *parent = nullptr);
};

// PlaceholderTool: the shared body of the placeholder entries.
class PlaceholderTool : public Tool
{
    Q_OBJECT

public:
    bool isPlaceholder() const override { return true; }

protected:
    PlaceholderTool(const QString &text, const QString &iconPath, QObject *parent);
};

class CableRunTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit CableRunTool(QObject *parent = nullptr);
};

class ConvertShapeTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit ConvertShapeTool(QObject *parent = nullptr);
};

class DetailCalloutTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit DetailCalloutTool(QObject *parent = nullptr);
};

class GroupTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit GroupTool(QObject *parent = nullptr);
};

class ImageFillTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit ImageFillTool(QObject *parent = nullptr);
};

class LineStyleTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit LineStyleTool(QObject *parent = nullptr);
};

class LineWeightTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit LineWeightTool(QObject *parent = nullptr);
};

class SmartGuidesTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SmartGuidesTool(QObject *parent = nullptr);
};

class SnappingTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SnappingTool(QObject *parent = nullptr);
};

class SolidFillTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SolidFillTool(QObject *parent = nullptr);
};

} // namespace Vorn
