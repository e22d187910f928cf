#pragma once

#include <memory>

namespace Vorn {

class Document;
class SceneObject;
class TextObject;

// addGeneratedPart: adds one child object that a composite (dimension,
// annotation, scale bar, title block) generates, the way creation tools add
// objects: offered to the document's active container and added (recorded);
// on a sheet that now holds it it only gets a sort key, elsewhere it takes the
// owner's design layer and object type (the active ones where the owner has
// none) and the active department. Returns the part (owned by the document);
// null without a document or part.
SceneObject *addGeneratedPart(Document *document, const SceneObject &owner, std::unique_ptr<SceneObject> part);

// clearTextFrame: no frame and no background on a generated text label.
void clearTextFrame(TextObject &text);

} // namespace Vorn
