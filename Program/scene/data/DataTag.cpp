#include "scene/data/DataTag.h"

namespace Vorn {

DataTag::DataTag() = default;
DataTag::~DataTag() = default;

QString DataTag::typeName() const
{
    return QStringLiteral("DataTag");
}

} // namespace Vorn
