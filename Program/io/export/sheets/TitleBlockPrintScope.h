#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

namespace Vorn {

class Document;
class TitleBlockInstance;

// TitleBlockPrintScope: every title block of the document in print mode
// ("RenderMode" 1) and rebuilt for the file name while the scope lives; at
// its end each gets its own mode back and the document its modified flag, so
// an export leaves nothing changed behind. Owns nothing.
class TitleBlockPrintScope
{
public:
    TitleBlockPrintScope(Document *document, const QString &fileName);
    ~TitleBlockPrintScope();
    TitleBlockPrintScope(const TitleBlockPrintScope &) = delete;
    TitleBlockPrintScope &operator=(const TitleBlockPrintScope &) = delete;

private:
    Document *m_document = nullptr;
    QString m_fileName;
    QList<QPair<QPointer<TitleBlockInstance>, qint32>> m_saved;
    bool m_wasModified = false;
};

} // namespace Vorn
