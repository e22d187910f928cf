#include "scene/data/SeedCatalog.h"

#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/MvrAttributeDefinitions.h"
#include "scene/data/TraitSchemas.h"

namespace Vorn {

void appendAudioVideoSeedTypes(EquipmentSchemaCatalog &catalog)
{
    using D = AttributeDefinition;
    std::vector<EquipmentTypeSchema> &types = catalog.types;

    types.push_back(makeEquipmentType("Speaker", "A single loudspeaker cabinet.", {
        identityTrait(),
        massTrait(),
        powerTrait(),
        makeGroupDefinition("acoustic", "Acoustic", {
            makeFloatField("orientation", "Orientation", D::Single, D::Angle, "Aim angle of the cabinet."),
            makeFloatField("coverageH", "Horizontal Coverage", D::Single, D::Angle, "Nominal horizontal dispersion angle."),
            makeFloatField("coverageV", "Vertical Coverage", D::Single, D::Angle, "Nominal vertical dispersion angle."),
            makeFloatField("maxSPL", "Max SPL", D::Single, D::NoQuantity, "Maximum sound pressure level (dB)."),
            makeFloatField("impedance", "Impedance (Ω)", D::Single, D::NoQuantity, "Nominal impedance in ohms."),
            makeSingleField("flown", "Flown / Rigged", D::Bool, D::NoQuantity, "True = flown, false = ground-stacked."),
        }),
        cabinetTrait(),
    }));

    // "splayAngles" is one text holding the whole list, not a list field.
    types.push_back(makeEquipmentType("Speaker Array", "A line-array assembly of speaker cabinets.", {
        riggablePositionTrait(),
        makeGroupDefinition("array", "Array", {
            makeSingleField("manufacturer", "Manufacturer", D::Text, D::NoQuantity, "Cabinet manufacturer."),
            makeSingleField("cabinetModel", "Cabinet Model", D::Text, D::NoQuantity, "Model of the cabinets in the array."),
            makeSingleField("cabinetCount", "Cabinet Count", D::Int, D::Count, "Number of cabinets in the array."),
            makeFieldDefinition("deployment", "Deployment", D::Text, D::Choice, D::NoQuantity, "How the array is deployed.", makeOptions({"Flown", "Stacked"})),
            makeFloatField("topAngle", "Top Angle", D::Single, D::Angle, "Site angle of the flybar and top cabinet (positive = aimed down)."),
            makeSingleField("splayAngles", "Splay Angles (°)", D::Text, D::NoQuantity, "Inter-cabinet splay in degrees, one per gap, comma separated (e.g. \"0, 1, 2, 5\"). Missing gaps repeat the last value."),
            makeFloatField("cabinetWeight", "Cabinet Weight", D::Single, D::Weight, "Weight of one cabinet."),
        }),
        cabinetTrait(),
        makeGroupDefinition("flybar", "Flybar", {
            makeSingleField("flybarModel", "Flybar Model", D::Text, D::NoQuantity, "Flybar / bumper the array hangs from (empty = none)."),
            makeFloatField("flybarWidth", "Flybar Width", D::Single, D::Length, "Flybar width."),
            makeFloatField("flybarHeight", "Flybar Height", D::Single, D::Length, "Flybar height."),
            makeFloatField("flybarDepth", "Flybar Depth", D::Single, D::Length, "Flybar depth, front to rear."),
            makeFloatField("flybarWeight", "Flybar Weight", D::Single, D::Weight, "Weight of the flybar."),
        }),
    }));

    // The run's ends may be objects of any type: no reference category.
    types.push_back(makeEquipmentType("Cable Run", "A routed cable run (audio, data or power).", {
        makeGroupDefinition("cable", "Cable", {
            makeSingleField("cableType", "Cable Type", D::Text, D::NoQuantity, "Cable designation."),
            makeFloatField("length", "Length", D::Single, D::Length, "Run length (computed from the route)."),
            makeFieldDefinition("route", "Route", D::Vector, D::List, D::Length, "Ordered waypoints of the cable route."),
            makeSingleField("startObject", "Start", D::Reference, D::NoQuantity, "Object the run starts at."),
            makeSingleField("endObject", "End", D::Reference, D::NoQuantity, "Object the run ends at."),
            makeFieldDefinition("signalType", "Signal Type", D::Text, D::Choice, D::NoQuantity, "What the cable carries.",
                                makeOptions({"Analog", "AES", "Network", "Power"})),
            makeFieldDefinition("connector", "Connector", D::Text, D::Choice, D::NoQuantity, "End connector type.",
                                makeOptions({"XLR", "NL4", "NL8", "RJ45", "powerCON"})),
            makeSingleField("gauge", "Gauge", D::Text, D::NoQuantity, "Conductor gauge."),
        }),
    }));

    types.push_back(makeEquipmentType("LED Screen", "An LED video wall built from tiles.", {
        massTrait(),
        powerTrait(),
        makeGroupDefinition("image", "Image", {
            makeFloatField("pixelPitch", "Pixel Pitch", D::Single, D::Length, "Centre-to-centre distance between pixels (mm)."),
            makeSingleField("resolutionW", "Resolution W (px)", D::Int, D::Count, "Total horizontal pixels."),
            makeSingleField("resolutionH", "Resolution H (px)", D::Int, D::Count, "Total vertical pixels."),
            makeFloatField("brightness", "Brightness", D::Single, D::NoQuantity, "Peak brightness (nits / cd/m²)."),
            makeSingleField("processor", "Processor", D::Text, D::NoQuantity, "Video processor driving the wall."),
        }),
        makeGroupDefinition("physical", "Physical", {
            makeFloatField("physicalWidth", "Width", D::Single, D::Length, "Overall active width of the wall."),
            makeFloatField("physicalHeight", "Height", D::Single, D::Length, "Overall active height of the wall."),
        }),
        makeGroupDefinition("panel", "Panel / Tile", {
            makeSingleField("panelModel", "Tile Model", D::Text, D::NoQuantity, "LED tile product model."),
            makeSingleField("panelCountH", "Panels Across", D::Int, D::Count, "Number of tiles horizontally."),
            makeSingleField("panelCountV", "Panels High", D::Int, D::Count, "Number of tiles vertically."),
            makeFloatField("panelWidth", "Panel Width", D::Single, D::Length, "Width of a single tile."),
            makeFloatField("panelHeight", "Panel Height", D::Single, D::Length, "Height of a single tile."),
            makeFloatField("panelWeight", "Panel Weight", D::Single, D::Weight, "Weight of a single tile."),
        }),
        mvrAttributeDefinitions(),
    }));

    types.push_back(makeEquipmentType("Projector", "A video projector.", {
        massTrait(),
        powerTrait(),
        makeGroupDefinition("optics", "Optics", {
            makeSingleField("lens", "Lens", D::Text, D::NoQuantity, "Fitted lens designation."),
            makeFloatField("throwRatio", "Throw Ratio", D::Single, D::Ratio, "Throw distance ÷ image width."),
            makeFloatField("throwDistance", "Throw Distance", D::Single, D::Length, "Distance from projector to screen."),
            makeFloatField("lumens", "Brightness", D::Single, D::NoQuantity, "Light output in lumens."),
        }),
        makeGroupDefinition("image", "Image", {
            makeFloatField("coverageWidth", "Coverage Width", D::Single, D::Length, "Projected image width at the target."),
            makeFloatField("coverageHeight", "Coverage Height", D::Single, D::Length, "Projected image height at the target."),
            makeSingleField("resolutionW", "Resolution W (px)", D::Int, D::Count, "Native horizontal resolution."),
            makeSingleField("resolutionH", "Resolution H (px)", D::Int, D::Count, "Native vertical resolution."),
            makeSingleField("targetScreen", "Target Screen", D::Reference, D::NoQuantity, "Screen the projector is aimed at.", {}, "Video Screen"),
        }),
        mvrAttributeDefinitions(),
    }));

    types.push_back(makeEquipmentType("Video Screen", "A projection / video display surface.", {
        makeGroupDefinition("screen", "Screen", {
            makeFloatField("width", "Width", D::Single, D::Length, "Screen active width."),
            makeFloatField("height", "Height", D::Single, D::Length, "Screen active height."),
            makeFieldDefinition("aspectRatio", "Aspect Ratio", D::Text, D::Choice, D::NoQuantity, "Image aspect ratio.",
                                makeOptions({"4:3", "16:9", "16:10", "21:9"})),
            makeFloatField("diagonal", "Diagonal", D::Single, D::Length, "Diagonal measurement (derivable)."),
            makeFloatField("gain", "Screen Gain", D::Single, D::Ratio, "Reflective gain of the surface."),
            makeFieldDefinition("surfaceType", "Surface Type", D::Text, D::Choice, D::NoQuantity, "Projection surface type.",
                                makeOptions({"Front", "Rear"})),
        }),
        mvrAttributeDefinitions(),
    }));

    types.push_back(makeEquipmentType("Camera", "A broadcast / IMAG camera.", {
        makeGroupDefinition("camera", "Camera", {
            makeFieldDefinition("cameraType", "Camera Type", D::Text, D::Choice, D::NoQuantity, "Camera role.",
                                makeOptions({"Broadcast", "IMAG", "PTZ", "Locked-off"})),
            makeFloatField("fieldOfView", "Field of View", D::Single, D::Angle, "Horizontal field of view."),
            makeSingleField("position", "Position", D::Vector, D::Length, "World position of the camera."),
            makeSingleField("lens", "Lens", D::Text, D::NoQuantity, "Fitted lens."),
            makeFloatField("focalLength", "Focal Length", D::Single, D::Length, "Lens focal length (mm)."),
            makeFieldDefinition("sensorSize", "Sensor Size", D::Text, D::Choice, D::NoQuantity, "Imager size.",
                                makeOptions({"2/3\"", "S35", "Full-frame"})),
            makeSingleField("targetScreen", "IMAG Target", D::Reference, D::NoQuantity, "Screen the camera feeds (IMAG).", {}, "Video Screen"),
        }),
    }));
}

} // namespace Vorn
