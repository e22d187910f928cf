#pragma once

#include <QString>

#include <array>

namespace Vorn {

class Document;
class ObjectType;

// The fill colours offered to new children of "Lighting Device", so that fixture
// types told apart on the plan get colours far from their siblings'.
inline constexpr std::array<quint32, 12> childTypePalette = {
    0xFFE7A8B8u, 0xFFEEB39Eu, 0xFFE9D08Du, 0xFFB6D9A9u, 0xFFA9D8D2u, 0xFFA8C9E8u,
    0xFFB9B6E7u, 0xFFD0AFE3u, 0xFFE2AED0u, 0xFFC8D99Eu, 0xFF9FD1E1u, 0xFFD2C09Au,
};

// The outline colour that goes with a fill: red, green and blue at 78 %, opaque.
quint32 derivedStrokeColour(quint32 fill);

// The ensure functions find a document's object type by name or create it. They
// open no transaction: a caller that wants the creation undoable calls them
// inside its own. Lookups go through a per-document name index kept current from
// the document's and the types' signals, so they cost a hash probe.

// The type of a seed catalog name (any type of that name, whatever its parent;
// the first one the document met). A missing one is created with the entry's
// description, its effective schema and the built-in colours. Null for a null
// document, an empty name or a name the seed catalog lacks (nothing is added).
ObjectType *ensureObjectType(Document *doc, const QString &name);
// The child of exactly that parent with that name; a missing one gets the
// parent's schema and colours, or, under "Lighting Device", the palette colour
// farthest from its siblings'. Null for a null document or parent or an empty name.
ObjectType *ensureChildObjectType(Document *doc, ObjectType *parent, const QString &name);
// The top-level "Drape" type of the soft goods tool, created without schema when missing.
ObjectType *ensureDrapeObjectType(Document *doc);

} // namespace Vorn
