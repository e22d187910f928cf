#include "scene/data/TraitSchemas.h"

#include "scene/data/FieldDefinitionBuilders.h"

namespace Vorn {

AttributeDefinition massTrait()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("mass", "Mass", {
        makeFloatField("weight", "Weight", D::Single, D::Weight, "Self weight of the item (excludes anything hung from it)."),
    });
}

AttributeDefinition powerTrait()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("power", "Power", {
        makeFloatField("wattage", "Wattage", D::Single, D::Power, "Electrical power draw at full load."),
        makeFieldDefinition("powerInConnector", "Power In Connector", D::Text, D::Choice, D::NoQuantity, "Input mains connector type.",
                            makeOptions({"powerCON TRUE1", "Socapex", "Wieland", "IEC", "Bare ends"})),
        makeFieldDefinition("powerThruConnector", "Power Thru Connector", D::Text, D::Choice, D::NoQuantity, "Daisy-chain / through output connector type.",
                            makeOptions({"None", "powerCON TRUE1", "Socapex"})),
    }, "Mains power draw + connectors.");
}

AttributeDefinition cabinetTrait()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("cabinet", "Cabinet", {
        makeFieldDefinition("cabinetKind", "Cabinet Kind", D::Text, D::Choice, D::NoQuantity, "What the cabinet is.",
                            makeOptions({"Line Array", "Subwoofer", "Point Source", "Flybar"})),
        makeSingleField("family", "Rigging Family", D::Text, D::NoQuantity, "Rigging compatibility key shared by cabinets and their flybar."),
        makeFloatField("width", "Width", D::Single, D::Length, "Cabinet width."),
        makeFloatField("height", "Height", D::Single, D::Length, "Cabinet height at the front (grille) face."),
        makeFloatField("rearHeight", "Rear Height", D::Single, D::Length, "Cabinet height at the rear face (less than Height on a splaying line-array element)."),
        makeFloatField("depth", "Depth", D::Single, D::Length, "Cabinet depth, front to rear."),
    });
}

AttributeDefinition riggablePositionTrait()
{
    using D = AttributeDefinition;
    // "totalWeight" is a stored field like the others: the trait describes, it computes nothing.
    return makeGroupDefinition("riggablePosition", "Riggable Position", {
        makeSingleField("positionName", "Position Name", D::Text, D::NoQuantity, "Name of this hanging position."),
        makeFieldDefinition("hungObjects", "Hung Objects", D::Reference, D::List, D::NoQuantity, "Objects rigged onto this position.", {}, "Riggable Object"),
        makeFloatField("selfWeight", "Self Weight", D::Single, D::Weight, "Weight of the position itself, excluding hung objects."),
        makeFloatField("totalWeight", "Total Weight", D::Single, D::Weight, "Derived: self weight + sum of hung object weights."),
    }, "A hanging position that IS a collection of riggable objects.");
}

AttributeDefinition identityTrait()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("identity", "Identity", {
        makeSingleField("manufacturer", "Manufacturer", D::Text, D::NoQuantity, "Maker of the physical item."),
        makeSingleField("model", "Model", D::Text, D::NoQuantity, "Manufacturer's model / part designation."),
        makeSingleField("unitName", "Name / Label", D::Text, D::NoQuantity, "User-facing name or label for this instance."),
    });
}

AttributeDefinition productIdentityTrait()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("productIdentity", "Product", {
        makeSingleField("manufacturer", "Manufacturer", D::Text, D::NoQuantity, "Maker of the physical item."),
        makeSingleField("series", "Series", D::Text, D::NoQuantity, "Manufacturer's product series / range."),
        makeSingleField("model", "Model", D::Text, D::NoQuantity, "Manufacturer's model / part designation."),
        makeSingleField("isGeneric", "Generic vs Specific", D::Bool, D::NoQuantity, "True = a generic generated member, false = a specific product."),
    }, "Manufacturer / series / model of a catalogue item.");
}

} // namespace Vorn
