#include "scene/data/SeedCatalog.h"

#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/MvrAttributeDefinitions.h"
#include "scene/data/TraitSchemas.h"

namespace Vorn {

namespace {

// Every truss piece points at its shared cross-section record; the record's
// own group happens to use the same key, which does not make this field a group.
AttributeDefinition rigSeedCrossSectionField()
{
    using D = AttributeDefinition;
    return makeFieldDefinition("crossSection", "Cross Section / Type", D::Reference, D::Choice, D::NoQuantity,
                               "The truss cross-section record used.", {}, "Truss Cross-Section");
}

QVariantList rigSeedSectionShapes()
{
    return makeOptions({"Square", "Triangular", "Flat", "Circular", "Ladder"});
}

} // namespace

void appendRiggingSeedTypes(EquipmentSchemaCatalog &catalog)
{
    using D = AttributeDefinition;
    std::vector<EquipmentTypeSchema> &types = catalog.types;

    types.push_back(makeEquipmentType("Straight Truss", "A straight truss segment.", {
        riggablePositionTrait(),
        productIdentityTrait(),
        makeGroupDefinition("trussSection", "Cross Section", {
            makeFieldDefinition("crossSectionShape", "Shape", D::Text, D::Choice, D::NoQuantity, "Structural cross-section shape.", rigSeedSectionShapes()),
            makeFloatField("width", "Section Width", D::Single, D::Length, "Overall width of the cross-section (chord centre to chord centre)."),
            makeFloatField("height", "Section Height", D::Single, D::Length, "Overall height of the cross-section."),
            makeFloatField("chordDiameter", "Chord Diameter", D::Single, D::Length, "Diameter of a single chord tube."),
        }, "Generated cross-section geometry."),
        makeGroupDefinition("truss", "Truss", {
            rigSeedCrossSectionField(),
            makeFloatField("length", "Length", D::Single, D::Length, "Segment length."),
            makeFieldDefinition("connections", "Connection Points", D::Reference, D::List, D::NoQuantity, "Connections at this truss's nodes.", {}, "Insert Connection"),
        }),
        mvrAttributeDefinitions(),
    }));

    types.push_back(makeEquipmentType("Truss Corner", "A corner/junction truss piece (2/3/4-way).", {
        makeGroupDefinition("truss", "Truss", {
            rigSeedCrossSectionField(),
            makeFloatField("nodeLengths", "Length Between Nodes", D::List, D::Length, "Length from the corner centre out to each node."),
            makeSingleField("nodeCount", "Number of Nodes", D::Int, D::Count, "Number of arms (2/3/4-way)."),
            makeFloatField("angle", "Corner Angle", D::Single, D::Angle, "Included angle between arms."),
            makeFieldDefinition("connections", "Connection Points", D::Reference, D::List, D::NoQuantity, "Connections at this corner's nodes.", {}, "Insert Connection"),
        }),
    }));

    types.push_back(makeEquipmentType("Circular Truss", "A curved / circular truss arc.", {
        makeGroupDefinition("truss", "Truss", {
            rigSeedCrossSectionField(),
            makeFloatField("radius", "Radius", D::Single, D::Length, "Arc radius (to the truss centreline)."),
            makeFloatField("arcAngle", "Arc Angle", D::Single, D::Angle, "Swept angle of the arc."),
        }),
    }));

    types.push_back(makeEquipmentType("Truss Hinge", "A hinged truss piece.", {
        makeGroupDefinition("truss", "Truss", {
            rigSeedCrossSectionField(),
            makeFloatField("hingeLengths", "Hinge→Connection Lengths", D::List, D::Length, "Length from the hinge to each connection face."),
            makeFloatField("hingeAngle", "Hinge Angle", D::Single, D::Angle, "Current opening angle of the hinge."),
        }),
    }));

    types.push_back(makeEquipmentType("Truss Cross-Section", "A reusable truss 'type' record shared by all truss geometry.", {
        makeGroupDefinition("crossSection", "Cross Section", {
            makeSingleField("name", "Type Name", D::Text, D::NoQuantity, "Name of this cross-section type."),
            makeSingleField("manufacturer", "Manufacturer", D::Text, D::NoQuantity, "Truss manufacturer."),
            makeSingleField("isGeneric", "Generic", D::Bool, D::NoQuantity, "True = a generic cross-section."),
            makeFieldDefinition("crossSectionShape", "Shape", D::Text, D::Choice, D::NoQuantity, "Structural cross-section shape.", rigSeedSectionShapes()),
            makeFloatField("width", "Section Width", D::Single, D::Length, "Cross-section width (chord spacing, Y)."),
            makeFloatField("height", "Section Height", D::Single, D::Length, "Cross-section height (chord spacing, Z)."),
            makeFloatField("chordDiameter", "Chord Diameter", D::Single, D::Length, "Diameter of main chord tubes."),
            makeFloatField("availableLengths", "Available Lengths", D::List, D::Length, "Standard lengths this profile is manufactured in."),
            makeFloatField("loadCapacity", "Load Capacity", D::Single, D::Weight, "Rated load capacity (indicative)."),
        }),
    }));

    types.push_back(makeEquipmentType("Hoist", "A chain motor / winch that raises a load.", {
        identityTrait(),
        massTrait(),
        powerTrait(),
        makeGroupDefinition("hoist", "Hoist", {
            makeFloatField("capacity", "Capacity (WLL)", D::Single, D::Weight, "Working load limit of the hoist."),
            makeSingleField("origin", "Hoist Origin", D::Reference, D::NoQuantity, "Datum the chain drop is measured from.", {}, "Hoist Origin"),
            makeFieldDefinition("attachments", "Attachment Points", D::Reference, D::List, D::NoQuantity, "What the hoist connects to.", {}, "Riggable Object"),
            makeFloatField("insertHeight", "Insert Height", D::Single, D::Length, "World height (Z) of the motor body. Editing it sets the body's elevation directly and re-lengthens the chain to its load."),
            makeFloatField("chainDrop", "Chain Drop", D::Single, D::Length, "Vertical drop from the origin to the load."),
            makeFloatField("chainLength", "Chain Length", D::Single, D::Length, "Chain paid out — longer than the drop when the chain hangs at an angle."),
            makeFloatField("speed", "Speed", D::Single, D::Ratio, "Lift speed (m/min)."),
            makeSingleField("houseRiggingPoint", "House Rigging Point", D::Bool, D::NoQuantity, "A fixed venue point: the hoist never moves with what it lifts; the chain re-angles and re-lengthens to stay connected."),
        }),
        mvrAttributeDefinitions(),
    }));

    types.push_back(makeEquipmentType("Hoist Origin", "The datum from which a hoist's chain drop is measured.", {
        makeGroupDefinition("origin", "Origin", {
            makeSingleField("position", "Origin Position", D::Vector, D::Length, "World position of the origin datum."),
            makeSingleField("hoist", "Associated Hoist", D::Reference, D::NoQuantity, "The hoist this origin belongs to.", {}, "Hoist"),
        }),
    }));

    types.push_back(makeEquipmentType("House Rigging Point", "A fixed venue point loads hang from.", {
        makeGroupDefinition("point", "Rigging Point", {
            makeSingleField("pointLabel", "Point Label", D::Text, D::NoQuantity, "House rigging point identifier."),
            makeSingleField("position", "Position", D::Vector, D::Length, "World position of the point."),
            makeFloatField("loadCapacity", "Load Capacity (WLL)", D::Single, D::Weight, "Rated working load limit of the point."),
            makeFloatField("appliedLoad", "Applied Load", D::Single, D::Weight, "Derived: current load applied to the point."),
        }),
    }));

    types.push_back(makeEquipmentType("Insert Connection", "A link between two rigging objects.", {
        makeGroupDefinition("connection", "Connection", {
            makeSingleField("from", "From", D::Reference, D::NoQuantity, "One end of the connection.", {}, "Riggable Object"),
            makeSingleField("to", "To", D::Reference, D::NoQuantity, "Other end of the connection.", {}, "Riggable Object"),
            makeFieldDefinition("hardwareType", "Hardware Type", D::Text, D::Choice, D::NoQuantity, "Connecting hardware.",
                                makeOptions({"Shackle", "Sling", "Coupler", "Spanset", "Steel"})),
            makeFloatField("wll", "Working Load Limit", D::Single, D::Weight, "Rated working load limit of the hardware."),
            makeFloatField("selfWeight", "Self Weight", D::Single, D::Weight, "Weight of the hardware itself."),
        }),
    }));

    types.push_back(makeEquipmentType("Insert Drop", "A vertical drop between a rigging point and a load.", {
        makeGroupDefinition("drop", "Drop", {
            makeFloatField("length", "Drop Length", D::Single, D::Length, "Vertical length of the drop."),
            makeSingleField("topAttachment", "Top Attachment", D::Reference, D::NoQuantity, "What the drop hangs from.", {}, "Riggable Object"),
            makeSingleField("bottomAttachment", "Bottom Attachment", D::Reference, D::NoQuantity, "The load at the bottom of the drop.", {}, "Riggable Object"),
            makeFloatField("wll", "Working Load Limit", D::Single, D::Weight, "Rated working load limit of the drop."),
            makeFloatField("appliedLoad", "Applied Load", D::Single, D::Weight, "Derived: current load on the drop."),
        }),
    }));
}

} // namespace Vorn
