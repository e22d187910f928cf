#pragma once

#include <QList>

namespace Vorn {

class Asset;
class Document;
class SceneObject;

// createAssetFromSelection: makes the objects the members of a new asset
// "New Asset" whose origin is the centre of their joint bounds (their
// locations become relative to it, 2D members point back at the asset) and
// places an actor of it at that centre, so the drawing looks as before. Null
// for an empty list. Records into the caller's open transaction.
Asset *createAssetFromSelection(Document &document, const QList<SceneObject *> &objects);

// saveSelectionAsAsset: the same as one undo step "Create Actor from
// Selection"; null, with no step, for an empty list.
Asset *saveSelectionAsAsset(Document &document, const QList<SceneObject *> &objects);

} // namespace Vorn
