#pragma once

#include "tools/ToolButton.h"

namespace Vorn {

class ToolSet;

// ToolSetWidget: the toolbox button standing for one tool set, showing the
// set's name as text and tooltip (taken at construction). The panels connect
// its clicks and ask it for its set.
class ToolSetWidget : public ToolButton
{
    Q_OBJECT

public:
    ToolSetWidget(ToolSet *toolSet, QWidget *parent);
    ToolSet *toolSet() const { return m_toolSet; }

private:
    ToolSet *m_toolSet;
};

} // namespace Vorn
