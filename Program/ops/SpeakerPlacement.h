#pragma once

#include <QPointF>

namespace Vorn {
class Document;
class SpeakerArrayObject;
class SpeakerObject;
struct SpeakerArrayRequest;
struct SpeakerProfile;
}

namespace Vorn::Ops {

// placeSpeaker / placeSpeakerArray: one cabinet ("Place Speaker") or one array
// ("Place Speaker Array") from the profile at (point, elevation) turned by
// `rotation` about the vertical; the plan shape takes the current tool stroke
// and fill defaults. Join an open transaction, else run as their own step. Null
// on failure, with no step left behind.
SpeakerObject *placeSpeaker(Document *document, const SpeakerProfile &profile, const QPointF &point,
                            double elevation, double rotation);
SpeakerArrayObject *placeSpeakerArray(Document *document, const SpeakerArrayRequest &request, const QPointF &point,
                                      double elevation, double rotation);
// The array of one cabinet of the profile.
SpeakerArrayObject *placeSpeakerArray(Document *document, const SpeakerProfile &profile, const QPointF &point,
                                      double elevation, double rotation);

} // namespace Vorn::Ops
