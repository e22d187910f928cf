#pragma once

#include "io/mvr/MvrRecords.h"

#include <QStringList>
#include <QXmlStreamAttributes>

class QXmlStreamReader;

namespace Vorn {

// What the object and geometry readers share while one scene is read.
struct MvrReaderContext
{
    QXmlStreamReader *xml = nullptr;
    MvrScene *scene = nullptr;
    QStringList *warnings = nullptr;
    int droppedLayerMatrices = 0;
    int depth = 0; // object lists open around the one being read
    bool warnedDepth = false;
};

// Reads "GeneralSceneDescription.xml" into records; lenient: fails only on
// XML that is not well-formed, a wrong root or no Scene element.
bool readSceneDescription(const QByteArray &bytes, MvrScene &scene, QStringList &warnings,
                          QString *error = nullptr);
void readMvrObject(MvrReaderContext &ctx, std::vector<MvrObject> &list);
bool readMvrGeometryRef(MvrReaderContext &ctx, MvrGeometryRef &ref);

bool xmlNameIs(QStringView name, const char *latin1);
QString xmlAttribute(const QXmlStreamAttributes &attributes, const char *name);
QString xmlElementText(QXmlStreamReader &xml);
qint32 parseMvrInt(const QString &text, bool *ok = nullptr);
double parseMvrDouble(const QString &text, bool *ok = nullptr);
bool parseMvrBool(const QString &text);
MvrMatrix parseMvrMatrix(const QString &text, bool *ok = nullptr);
qint32 parseMvrAddress(const QString &text);
QString mvrXmlErrorText(const QXmlStreamReader &xml);
QString xmlElementToString(QXmlStreamReader &xml);
void skipAndCountChildren(MvrReaderContext &ctx, const QString &key);

} // namespace Vorn
