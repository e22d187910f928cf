#pragma once

#include "scene/data/TextObject.h"

namespace Vorn {

// DataTag: a text object whose label is generated from a field of the object it
// tags. It shares the text's box geometry, closedness and inspector rows; what
// links it to its target and regenerates its text is added by the data tag layer.
class DataTag : public TextObject
{
    Q_OBJECT

public:
    DataTag();
    ~DataTag() override;

    QString typeName() const override;
};

} // namespace Vorn
