#include "scene/data/SeedCatalog.h"

#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/TraitSchemas.h"

namespace Vorn {

namespace {

AttributeDefinition stagingSeedHandrailGroup()
{
    using D = AttributeDefinition;
    return makeGroupDefinition("handrail", "Handrail", {
        makeSingleField("handrail", "Handrail", D::Bool, D::NoQuantity, "True = handrail fitted."),
        makeFieldDefinition("handrailSide", "Handrail Side", D::Text, D::Choice, D::NoQuantity, "Which side(s) carry a handrail.",
                            makeOptions({"Left", "Right", "Both", "None"})),
    });
}

// Ramps and steps offer no hardwood: the finish options differ from a stage piece's.
AttributeDefinition stagingSeedWalkwayFinish(const char *surfaceDescription)
{
    using D = AttributeDefinition;
    return makeGroupDefinition("finish", "Finish", {
        makeFieldDefinition("surfaceFinish", "Surface Finish", D::Text, D::Choice, D::NoQuantity, surfaceDescription,
                            makeOptions({"Anti-slip", "Plywood", "Carpet", "Painted"})),
        makeSingleField("finishColour", "Finish Colour", D::Colour, D::NoQuantity, "Surface colour."),
    });
}

} // namespace

void appendStagingSeedTypes(EquipmentSchemaCatalog &catalog)
{
    using D = AttributeDefinition;
    std::vector<EquipmentTypeSchema> &types = catalog.types;

    types.push_back(makeEquipmentType("Stage Deck", "A staging platform / riser section.", {
        massTrait(),
        makeGroupDefinition("deck", "Deck", {
            makeFloatField("width", "Width", D::Single, D::Length, "Deck width."),
            makeFloatField("depth", "Depth", D::Single, D::Length, "Deck depth."),
            makeFloatField("height", "Height", D::Single, D::Length, "Height of the deck top above the floor."),
            makeFieldDefinition("deckShape", "Deck Shape", D::Text, D::Choice, D::NoQuantity, "Plan shape of the deck — drives both the 2D plan and the generated 3D solid.",
                                makeOptions({"Rectangular", "Triangular", "Circular"})),
            makeSingleField("system", "Manufacturer / System", D::Text, D::NoQuantity, "Decking system (Steeldeck / Litedeck / …)."),
            makeSingleField("skirted", "Skirted", D::Bool, D::NoQuantity, "True = the deck edge is skirted."),
        }),
        makeGroupDefinition("legs", "Legs", {
            makeFloatField("legHeight", "Leg Height", D::Single, D::Length, "Height of the deck legs."),
        }),
    }));

    // The footprint is polygon JSON that the shape tools write; nobody types it.
    types.push_back(makeEquipmentType("Custom Stage Piece", "A stage built from a closed 2D shape: its face is the top surface.", {
        makeGroupDefinition("plug", "Stage", {
            hiddenFromEditor(makeSingleField("footprint", "Footprint", D::Text, D::NoQuantity, "Top-surface outline, local-space polygon JSON.")),
            makeFloatField("height", "Height", D::Single, D::Length, "Top surface height above the floor."),
            makeSingleField("legs", "Legs", D::Bool, D::NoQuantity, "Fit legs under the deck."),
            makeFloatField("legSpacing", "Leg Spacing", D::Single, D::Length, "Maximum spacing between legs."),
            makeSingleField("facade", "Facade (All Sides)", D::Bool, D::NoQuantity, "Close every side with a facade / skirt."),
        }),
        makeGroupDefinition("railings", "Railings", {
            makeSingleField("railingFront", "Railing — Front", D::Bool, D::NoQuantity, "Railing along the front edge(s)."),
            makeSingleField("railingBack", "Railing — Back", D::Bool, D::NoQuantity, "Railing along the back edge(s)."),
            makeSingleField("railingLeft", "Railing — Left", D::Bool, D::NoQuantity, "Railing along the left edge(s)."),
            makeSingleField("railingRight", "Railing — Right", D::Bool, D::NoQuantity, "Railing along the right edge(s)."),
            makeFloatField("railingHeight", "Railing Height", D::Single, D::Length, "Railing height above the deck."),
        }),
        makeGroupDefinition("finish", "Finish", {
            makeFieldDefinition("surfaceFinish", "Surface Finish", D::Text, D::Choice, D::NoQuantity, "Top surface finish.",
                                makeOptions({"Plywood", "Hardwood", "Anti-slip", "Carpet", "Painted"})),
            makeSingleField("finishColour", "Finish Colour", D::Colour, D::NoQuantity, "Surface colour."),
        }),
    }));

    types.push_back(makeEquipmentType("Stage Ramp", "A sloped accessible access ramp between levels.", {
        makeGroupDefinition("ramp", "Ramp", {
            makeFloatField("rise", "Rise", D::Single, D::Length, "Vertical rise of the ramp."),
            makeFloatField("run", "Run / Length", D::Single, D::Length, "Horizontal run of the ramp."),
            makeFloatField("gradient", "Gradient", D::Single, D::Ratio, "Slope as rise:run (e.g. 1:12)."),
            makeFloatField("width", "Width", D::Single, D::Length, "Clear ramp width."),
            makeSingleField("topDeck", "Top Deck", D::Reference, D::NoQuantity, "Deck the ramp meets at the top.", {}, "Stage Deck"),
            makeSingleField("accessible", "Accessible / Compliant", D::Bool, D::NoQuantity, "Meets accessibility gradient requirements."),
            makeFloatField("loadRating", "Load Rating", D::Single, D::Weight, "Distributed load rating."),
        }),
        stagingSeedHandrailGroup(),
        stagingSeedWalkwayFinish("Top surface finish."),
    }));

    types.push_back(makeEquipmentType("Stage Steps", "A staircase section connecting a deck to the floor.", {
        makeGroupDefinition("steps", "Steps", {
            makeFloatField("rise", "Total Rise", D::Single, D::Length, "Total vertical rise of the flight."),
            makeFloatField("run", "Total Run", D::Single, D::Length, "Total horizontal run of the flight."),
            makeFloatField("riserHeight", "Riser Height", D::Single, D::Length, "Height of a single riser."),
            makeFloatField("going", "Going / Tread Depth", D::Single, D::Length, "Depth of a single tread."),
            makeSingleField("stepCount", "Step Count", D::Int, D::Count, "Number of steps (derived)."),
            makeFloatField("width", "Width", D::Single, D::Length, "Clear width of the steps."),
            makeSingleField("connectedDeck", "Connected Deck", D::Reference, D::NoQuantity, "Deck the steps connect to.", {}, "Stage Deck"),
            makeFloatField("loadRating", "Load Rating", D::Single, D::Weight, "Distributed load rating."),
        }),
        stagingSeedHandrailGroup(),
        stagingSeedWalkwayFinish("Tread surface finish."),
    }));

    types.push_back(makeEquipmentType("Soft Goods", "A drape / leg / masking border (soft furnishing).", {
        massTrait(),
        makeGroupDefinition("goods", "Soft Goods", {
            makeFieldDefinition("goodsType", "Type", D::Text, D::Choice, D::NoQuantity, "Kind of soft good.",
                                makeOptions({"Drape", "Leg", "Border", "Backdrop", "Cyclorama", "Scrim", "Traveller"})),
            makeFloatField("width", "Width", D::Single, D::Length, "Finished width (across)."),
            makeFloatField("height", "Height / Drop", D::Single, D::Length, "Finished drop (top to bottom)."),
            makeFloatField("fullness", "Fullness", D::Single, D::Ratio, "Gather ratio (e.g. 50% = 1.5× flat)."),
            makeFieldDefinition("material", "Material", D::Text, D::Choice, D::NoQuantity, "Fabric.",
                                makeOptions({"Wool serge", "Velour", "Molton", "Gauze", "Muslin", "Canvas"})),
            makeSingleField("colour", "Colour", D::Colour, D::NoQuantity, "Fabric colour (typically black)."),
            makeFieldDefinition("flameRating", "Flame Rating", D::Text, D::Choice, D::NoQuantity, "Fire-retardancy rating.",
                                makeOptions({"Inherently FR", "Durably FR", "Non-FR"})),
            makeFieldDefinition("opacity", "Opacity", D::Text, D::Choice, D::NoQuantity, "Light transmission.",
                                makeOptions({"Opaque", "Semi-transparent", "Sheer"})),
            makeFieldDefinition("headingType", "Heading / Rigging", D::Text, D::Choice, D::NoQuantity, "Top fixing method.",
                                makeOptions({"Webbing & ties", "Tab tie", "Pipe pocket", "Grommet", "Velcro"})),
            makeSingleField("pleated", "Pleated", D::Bool, D::NoQuantity, "True = permanently pleated."),
        }),
    }));

    types.push_back(makeEquipmentType("Seating Section", "A block of audience seating.", {
        makeGroupDefinition("layout", "Layout", {
            makeSingleField("rowCount", "Row Count", D::Int, D::Count, "Number of rows."),
            makeSingleField("seatsPerRow", "Seats Per Row", D::Int, D::Count, "Seats in each row."),
            makeSingleField("seatCount", "Total Seat Count", D::Int, D::Count, "Total seats (derived)."),
            makeFloatField("rowSpacing", "Row Spacing", D::Single, D::Length, "Front-to-front row pitch."),
            makeFloatField("seatSpacing", "Seat Spacing", D::Single, D::Length, "Centre-to-centre seat pitch."),
            makeFloatField("seatWidth", "Seat Width", D::Single, D::Length, "Width of a single seat."),
            makeFloatField("rake", "Rake / Slope", D::Single, D::Ratio, "Floor rake for sightlines."),
            makeSingleField("curved", "Curved Layout", D::Bool, D::NoQuantity, "True = curved rows."),
            makeFloatField("curveRadius", "Curve Radius", D::Single, D::Length, "Row curve radius (when curved)."),
            makeSingleField("staggered", "Staggered", D::Bool, D::NoQuantity, "True = rows staggered for sightlines."),
        }),
        makeGroupDefinition("meta", "Meta", {
            makeFieldDefinition("seatType", "Seat Type", D::Text, D::Choice, D::NoQuantity, "Seating type.",
                                makeOptions({"Chair", "Bench", "Fixed seat", "Tiered"})),
            makeSingleField("sectionLabel", "Section Label", D::Text, D::NoQuantity, "Name/label of the seating block."),
        }),
    }));

    types.push_back(makeEquipmentType("Seating Aisle", "An egress / accessibility gap through a seating section.", {
        makeGroupDefinition("aisle", "Aisle", {
            makeFloatField("width", "Aisle Width", D::Single, D::Length, "Clear width of the aisle."),
            makeSingleField("parentSection", "Seating Section", D::Reference, D::NoQuantity, "The section this aisle runs through.", {}, "Seating Section"),
            makeFloatField("position", "Position / Offset", D::Single, D::Length, "Offset of the aisle within the section."),
            makeFieldDefinition("orientation", "Orientation", D::Text, D::Choice, D::NoQuantity, "Aisle direction.",
                                makeOptions({"Longitudinal", "Cross", "Radial"})),
            makeFieldDefinition("aisleType", "Aisle Type", D::Text, D::Choice, D::NoQuantity, "Function of the aisle.",
                                makeOptions({"Egress", "Accessibility", "Cross-aisle"})),
            makeSingleField("egressCompliant", "Egress Compliant", D::Bool, D::NoQuantity, "Meets egress-width requirements."),
            makeSingleField("accessible", "Accessible", D::Bool, D::NoQuantity, "Wheelchair accessible."),
        }),
    }));
}

} // namespace Vorn
