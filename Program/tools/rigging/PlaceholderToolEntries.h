#pragma once

#include "tools/ToolboxOnlyTools.h"
#include "tools/rigging/EquipmentPlacementTool.h"

#include <memory>
#include <vector>

namespace Vorn {

// The lighting, rigging, staging and video entries that exist only as named
// toolbox entries: a label and an icon, and isPlaceholder true, so every tool
// set refuses them. LedScreenTool has the whole equipment placement behaviour
// for "LED Screen" and is refused all the same.

class AutoNumberPositionsTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit AutoNumberPositionsTool(QObject *parent = nullptr);
};

class DmxPatchTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit DmxPatchTool(QObject *parent = nullptr);
};

class GdtfMappingTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit GdtfMappingTool(QObject *parent = nullptr);
};

class LightingAccessoryTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit LightingAccessoryTool(QObject *parent = nullptr);
};

class LightingLadderTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit LightingLadderTool(QObject *parent = nullptr);
};

class LightwrightExchangeTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit LightwrightExchangeTool(QObject *parent = nullptr);
};

class ReplaceLightingDevicesTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit ReplaceLightingDevicesTool(QObject *parent = nullptr);
};

class SchematicViewsTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SchematicViewsTool(QObject *parent = nullptr);
};

class SpotlightNumberingTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SpotlightNumberingTool(QObject *parent = nullptr);
};

class HoistOriginTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit HoistOriginTool(QObject *parent = nullptr);
};

class HouseRiggingPointTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit HouseRiggingPointTool(QObject *parent = nullptr);
};

class InsertConnectionTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit InsertConnectionTool(QObject *parent = nullptr);
};

class InsertDropTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit InsertDropTool(QObject *parent = nullptr);
};

class TrussCornerTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit TrussCornerTool(QObject *parent = nullptr);
};

class SeatingAisleTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SeatingAisleTool(QObject *parent = nullptr);
};

class SeatingSectionTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit SeatingSectionTool(QObject *parent = nullptr);
};

class StageRampTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit StageRampTool(QObject *parent = nullptr);
};

class StageStepsTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit StageStepsTool(QObject *parent = nullptr);
};

class CameraTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit CameraTool(QObject *parent = nullptr);
};

class ProjectorTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit ProjectorTool(QObject *parent = nullptr);
};

class VideoScreenTool : public PlaceholderTool
{
    Q_OBJECT

public:
    explicit VideoScreenTool(QObject *parent = nullptr);
};

class LedScreenTool : public EquipmentPlacementTool
{
    Q_OBJECT

public:
    explicit LedScreenTool(QObject *parent = nullptr);
    bool isPlaceholder() const override { return true; }
};

// The placeholder entries in the order of their groups (lighting, rigging,
// staging, video), newly made, as the design workbench constructs them.
std::vector<std::unique_ptr<Tool>> makePlaceholderToolEntries();

} // namespace Vorn
