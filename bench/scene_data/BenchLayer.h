#pragma once

#include "scene/data/DocumentObject.h"

#include <QString>

namespace Vorn {

// BenchLayer: the smallest document object that a bench line can link to, standing
// in for a design layer so the benchmark depends on the core classes only.
class BenchLayer final : public DocumentObject
{
public:
    static QString staticTypeName() { return QStringLiteral("BenchLayer"); }
    QString typeName() const override { return staticTypeName(); }
};

} // namespace Vorn
