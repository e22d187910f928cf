#pragma once

namespace Vorn {

class Document;
class DocumentObject;

// Text sizes come in two units. Model text is sized in full-scale units: 254
// scene units (25.4 mm) per size unit. Paperwork text (on a sheet, in a
// title-block part or a data-tag style, under a placed data tag) is sized as
// printed: one typographic point, 254/72 scene units, per size unit.

// isPaperworkText: whether the object's text is paperwork text: the first
// object up its "ParentGroup" chain (itself and at most 63 ancestors) that has
// a "ParentAsset" decides when that asset is a title-block part or a data-tag
// style; else any data tag instance up the chain makes it paperwork; else it is
// paperwork when its container is a paper sheet. False for null.
bool isPaperworkText(const DocumentObject *object);

// textSizeScale: scene units per size unit of the object's text: 254/72 for
// paperwork text, 254 otherwise (also for null).
double textSizeScale(const DocumentObject *object);

// textPointScale: layout units to scene units of the text's layout: 1/72 for
// paperwork text, 1 for model text (a size s is laid out at s x 254 units).
double textPointScale(const DocumentObject *object);

// canvasTextSizeScale: textSizeScale for a text about to be made in the
// container: 254/72 on a paper sheet, 254 otherwise.
double canvasTextSizeScale(const DocumentObject *container);

// migrateFontSizePoints: turns the object's font sizes from the old paperwork
// unit into points: "FontSize" x 72 (a size that is not above 0 becomes 864)
// and every "font-size:Npt" of a text's "RichText" x 72. Texts and dimensions
// only; through the recording setters.
void migrateFontSizePoints(DocumentObject *object);

// migratePaperworkFontSizes: the one-time migration of a document whose
// model-space scene description has "PaperTextScale" 0: every paperwork text is
// migrated without recording, stamping or announcing, then "PaperTextScale"
// becomes 1. A document already migrated, or without a model-space
// description, is left alone.
void migratePaperworkFontSizes(Document *document);

} // namespace Vorn
