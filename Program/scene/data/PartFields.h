#pragma once

#include <QString>

namespace Vorn {

class DocumentObject;

// resolvePartFields: the text with its "{...}" field tokens resolved, for a
// text inside a placed data tag (whose target's fields "object." keys read) or
// in a title-block part or on a sheet. Only the body of an HTML text is
// resolved, so style sheets keep their braces. The text comes back unchanged
// for a null object, a text without "{" and a text that is none of these.
QString resolvePartFields(const DocumentObject *object, const QString &text);

} // namespace Vorn
