#pragma once

#include "render2d/GroupViewProvider.h"

#include <QMetaObject>
#include <QPointer>

namespace Vorn {

// TitleBlockViewProvider: the classic title block: drawn by its children's
// providers; it lays the block out again on every change of the block and of
// the sheet it is linked to (whose name the TITLE cell can show).
class TitleBlockViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    TitleBlockViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~TitleBlockViewProvider() override;

private:
    void layOut();
    void followSheet();

    QPointer<QObject> m_trackedSheet;
    QMetaObject::Connection m_sheetConnection;
};

} // namespace Vorn
