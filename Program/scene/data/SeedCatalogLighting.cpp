#include "scene/data/SeedCatalog.h"

#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/MvrAttributeDefinitions.h"
#include "scene/data/TraitSchemas.h"

namespace Vorn {

namespace {

EquipmentTypeSchema lightingDeviceSeedType()
{
    using D = AttributeDefinition;

    // The mode choice gets its options from the linked GDTF definition, not from here.
    AttributeDefinition fixture = makeGroupDefinition("fixture", "Fixture", {
        makeSingleField("fixtureType", "Fixture Type", D::Text, D::NoQuantity, "Instrument type / model name (Lightwright)."),
        makeSingleField("gdtfDefinition", "GDTF Definition", D::Reference, D::NoQuantity, "Linked GDTF fixture definition.", {}, "GDTF Fixture Definition"),
        makeFieldDefinition("mode", "GDTF/DMX Mode", D::Text, D::Choice, D::NoQuantity, "Selected DMX mode from the GDTF definition."),
        hiddenFromEditor(makeFieldDefinition("dmxModes", "DMX Modes", D::Text, D::List, D::NoQuantity, "All DMX mode names parsed from the GDTF definition — the option list behind the GDTF/DMX Mode choice.")),
        hiddenFromEditor(makeFieldDefinition("modeFootprints", "Mode Footprints", D::Int, D::List, D::Count, "DMX channel footprint of each mode, parallel to DMX Modes; Channel Footprint follows the selected mode.")),
    });

    AttributeDefinition purpose = makeGroupDefinition("purpose", "Purpose", {
        makeSingleField("purpose", "Purpose", D::Text, D::NoQuantity, "What the fixture is for (Lightwright 'Purpose')."),
    });
    purpose.category = true;

    // No defaults: a new device has universe 0 and address 0, that is, it is unpatched.
    AttributeDefinition patch = makeGroupDefinition("patch", "Patch", {
        makeSingleField("channel", "Channel", D::Int, D::Count, "Console channel number."),
        makeSingleField("fixtureId", "Fixture ID", D::Text, D::NoQuantity, "Text fixture ID as shown on the console / MVR FixtureID."),
        makeSingleField("unitNumber", "Unit Number", D::Text, D::NoQuantity, "Position unit number (order on the position)."),
        makeSingleField("dimmer", "Dimmer", D::Text, D::NoQuantity, "Dimmer/circuit the fixture is patched to."),
        makeGroupDefinition("dmxAddress", "DMX Address", {
            makeSingleField("universe", "Universe", D::Int, D::Count, "DMX universe number (1-based; 0 = unpatched)."),
            makeSingleField("address", "Address", D::Int, D::Count, "Start channel (1-512) within the universe; 0 = unpatched. The fixture occupies [address, address + footprint - 1]."),
        }, "DMX patch slot — see scene/data/DmxPatch and the DMX Patch panel."),
        readOnlyDefinition(makeSingleField("footprint", "Channel Footprint", D::Int, D::Count, "Number of DMX channels the selected mode occupies.")),
    });

    AttributeDefinition beam = makeGroupDefinition("beam", "Beam", {
        makeSingleField("colour", "Colour / Gel", D::Text, D::NoQuantity, "Gel/colour string (e.g. R80); Lightwright colour column."),
        makeSingleField("gobo", "Gobo", D::Text, D::NoQuantity, "Gobo/pattern designation."),
        makeFloatField("beamAngle", "Beam Angle", D::Single, D::Angle, "Nominal beam angle from the GDTF Beam geometry."),
        hiddenFromEditor(makeFloatField("lumens", "Luminous Flux", D::Single, D::NoQuantity, "Light output in lumens (GDTF Beam LuminousFlux).")),
        hiddenFromEditor(makeFloatField("colorTemperature", "Colour Temperature", D::Single, D::Temperature, "Correlated colour temperature (K).")),
    });

    AttributeDefinition circuit = makeGroupDefinition("circuit", "Circuit", {
        makeSingleField("circuitNumber", "Circuit Number", D::Text, D::NoQuantity, "Circuit number identifier."),
        makeSingleField("circuitName", "Circuit Name", D::Text, D::NoQuantity, "Named circuit (Lightwright)."),
    });

    // The trait fields, but wattage and weight come from the fixture definition
    // and the connectors are not the user's to pick here.
    AttributeDefinition power = powerTrait();
    power.children[0].readOnly = true;
    power.children[1].editorVisible = false;
    power.children[2].editorVisible = false;
    AttributeDefinition mass = massTrait();
    mass.children[0].readOnly = true;

    AttributeDefinition mounting = hiddenFromEditor(makeGroupDefinition("mounting", "Mounting", {
        makeSingleField("position", "Position", D::Reference, D::NoQuantity, "Hanging position the fixture is on.", {}, "Riggable Object"),
        makeFieldDefinition("accessories", "Accessories", D::Reference, D::List, D::NoQuantity, "Accessories fitted to this device.", {}, "Lighting Accessory"),
    }));

    return makeEquipmentType("Lighting Device", "A lighting fixture / instrument — the headline lighting type.", {
        identityTrait(), fixture, purpose, patch, beam, circuit, power, mass, mounting, mvrAttributeDefinitions(),
    });
}

} // namespace

void appendLightingSeedTypes(EquipmentSchemaCatalog &catalog)
{
    using D = AttributeDefinition;
    std::vector<EquipmentTypeSchema> &types = catalog.types;

    types.push_back(lightingDeviceSeedType());

    types.push_back(makeEquipmentType("Lighting Accessory", "An accessory fitted to a lighting device (base type; specific accessories are child types).", {
        makeGroupDefinition("accessory", "Accessory", {
            makeFieldDefinition("accessoryType", "Accessory Type", D::Text, D::Choice, D::NoQuantity, "Kind of accessory.",
                                makeOptions({"Barn Door", "Top Hat", "Colour Frame", "Gel Frame", "Iris", "Gobo Holder"})),
            makeSingleField("parentDevice", "Attached To", D::Reference, D::NoQuantity, "The lighting device this is fitted to.", {}, "Lighting Device"),
            makeFloatField("weight", "Weight", D::Single, D::Weight, "Accessory self weight."),
        }),
    }));

    types.push_back(makeEquipmentType("Lighting Position (Pipe)", "A hanging pipe / batten that fixtures attach to.", {
        riggablePositionTrait(),
        productIdentityTrait(),
        makeGroupDefinition("pipe", "Pipe", {
            makeFloatField("length", "Length", D::Single, D::Length, "Overall length of the pipe."),
            makeFloatField("diameter", "Diameter", D::Single, D::Length, "Outside diameter of the barrel (drives the generated solid)."),
            makeFloatField("trimHeight", "Trim Height", D::Single, D::Length, "Height of the pipe above the stage floor."),
        }),
    }));

    types.push_back(makeEquipmentType("Lighting Position (Ladder)", "A vertical multi-height hanging position (a lighting ladder).", {
        riggablePositionTrait(),
        makeGroupDefinition("ladder", "Ladder", {
            makeFloatField("overallHeight", "Overall Height", D::Single, D::Length, "Top-to-bottom height of the ladder."),
            makeFloatField("width", "Width", D::Single, D::Length, "INSIDE clear span between the two verticals (usable rig space), NOT the outside edge."),
            makeSingleField("rungCount", "Rung Count", D::Int, D::Count, "Number of horizontal rungs."),
            makeFloatField("rungSpacing", "Rung Spacing", D::Single, D::Length, "Vertical spacing between rungs."),
        }),
    }));

    types.push_back(makeEquipmentType("GDTF Fixture Definition", "A referenced GDTF fixture-definition record (spec data, not placed geometry).", {
        makeGroupDefinition("definition", "Definition", {
            makeSingleField("manufacturer", "Manufacturer", D::Text, D::NoQuantity, "GDTF manufacturer."),
            makeSingleField("fixtureName", "Fixture Name", D::Text, D::NoQuantity, "GDTF fixture name."),
            makeFieldDefinition("dmxModes", "DMX Modes", D::Text, D::List, D::NoQuantity, "Available DMX mode names."),
            makeSingleField("revision", "Revision", D::Text, D::NoQuantity, "GDTF revision string."),
            makeFloatField("wattage", "Power", D::Single, D::Power, "Rated power draw."),
            makeFloatField("weight", "Weight", D::Single, D::Weight, "Fixture weight."),
            makeFloatField("beamAngle", "Beam Angle", D::Single, D::Angle, "Nominal beam angle from the GDTF Beam geometry."),
            makeFloatField("lumens", "Luminous Flux", D::Single, D::NoQuantity, "Light output in lumens (GDTF Beam LuminousFlux)."),
            makeFloatField("colorTemperature", "Colour Temperature", D::Single, D::Temperature, "Correlated colour temperature (K)."),
            makeSingleField("dmxFootprint", "DMX Footprint", D::Int, D::Count, "DMX channels used by the largest mode (stored; patching deferred)."),
        }),
    }));

    types.push_back(makeEquipmentType("Focus Point", "A point in space that lighting fixtures are focused on (MVR focus point).", {
        mvrAttributeDefinitions(),
    }));
}

} // namespace Vorn
