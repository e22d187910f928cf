#pragma once

#include <QList>
#include <QPointF>

namespace Vorn {
class Asset;
class DataTagInstance;
class Document;
class DocumentObject;
class Viewport;
}

namespace Vorn::Ops {

// PlaceDataTagRequest: one tag to place. Points are scene (or sheet) coordinates;
// `scale` is the printed scale of a model-space tag (1 when not above 0) and is
// ignored on a sheet.
struct PlaceDataTagRequest
{
    Asset *style = nullptr;
    DocumentObject *target = nullptr;
    Viewport *viewport = nullptr;
    QPointF attachPoint;
    QPointF tagPosition;
    int placement = 0; // 0 "With leader", 1 "Offset"
    double scale = 1.0;
};

struct TagAllRequest
{
    Asset *style = nullptr;
    QList<DocumentObject *> targets;
    Viewport *viewport = nullptr;
    int placement = 0;
    double scale = 1.0;
};

struct TagAllResult
{
    int created = 0;
    int skippedExisting = 0;
    int skippedFilter = 0;
    int skippedOutside = 0;
};

// makeDataTagInstance: a new tag of the style on the target (or none), through
// the viewport when given, registered like every new object and given the
// style's leader and upright settings and "Scale" (scale, scale, 1). Records
// into the caller's open transaction; opens none.
DataTagInstance *makeDataTagInstance(Document *document, Asset *style, DocumentObject *target, Viewport *viewport,
                                     int placement, double scale);

// placeDataTag: one tag as the step "Place Data Tag"; null, opening nothing,
// without a data tag style.
DataTagInstance *placeDataTag(Document *document, const PlaceDataTagRequest &request);

// tagAll: tags every target the style applies to, that is not tagged with it in
// the same context yet and (on a sheet) that the viewport shows, as one step
// "Tag All"; each tag goes to the first of 40 trial spots around its default
// offset that covers no tagged object, text or other tag. Opens nothing when
// there is nothing to tag.
TagAllResult tagAll(Document *document, const TagAllRequest &request);

} // namespace Vorn::Ops
