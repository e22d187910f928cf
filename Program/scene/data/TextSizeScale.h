#pragma once

namespace Vorn {

class DocumentObject;

// textSizeScale: scene units per point of a text's font size. Paperwork text
// (inside a title-block part or a data tag style, under a data tag instance, or
// on a paper sheet) is sized as printed, 254/72 units per point; text in the
// model is sized in full-scale units, 254 per point. A null object is model text.
double textSizeScale(const DocumentObject *object);

} // namespace Vorn
