#pragma once

#include "io/mvr/MvrRecords.h"

class QXmlStreamWriter;

namespace Vorn {

// Writes scene records as "GeneralSceneDescription.xml", with the fragments
// that the reader kept verbatim written back in place.
QByteArray writeSceneDescription(const MvrScene &scene);
void writeMvrObject(QXmlStreamWriter &xml, const MvrObject &object);
// writeMvrNetwork: one <Network/> element with the attributes it has.
void writeMvrNetwork(QXmlStreamWriter &xml, const MvrNetwork &network);
void writeMvrGeometryRef(QXmlStreamWriter &xml, const MvrGeometryRef &ref);
void writeMvrMatrixElement(QXmlStreamWriter &xml, const MvrMatrix &matrix);
void writeMvrAuxEntry(QXmlStreamWriter &xml, const QString &elementName, const MvrAuxEntry &entry);
void writeXmlFragments(QXmlStreamWriter &xml, const QString &fragments);
QString mvrMatrixText(const MvrMatrix &matrix);

} // namespace Vorn
