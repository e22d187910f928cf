#pragma once

// CatalogTestServer: a loopback HTTP/1.1 server for the catalog tests. Each
// path answers with a status and a body; a path may be set to stop after half
// its body (the connection closes while the announced length is not reached).
// It remembers every path asked for and whether the request carried the
// catalog key header.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class CatalogTestServer : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        bool stopMidway = false;
    };
    struct Request
    {
        QByteArray path;
        QByteArray key; // the X-Vorn-Key header, empty when absent
    };

    CatalogTestServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    void route(const QByteArray &path, const QByteArray &body, int status = 200, bool stopMidway = false)
    {
        m_routes.insert(path, {status, body, stopMidway});
    }
    const QList<Request> &requests() const { return m_requests; }
    int count(const QByteArray &path) const
    {
        int n = 0;
        for (const Request &r : m_requests)
            n += r.path == path ? 1 : 0;
        return n;
    }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request;
        request.path = first.value(1);
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "x-vorn-key")
                request.key = line.mid(colon + 1).trimmed();
        }
        m_requests.append(request);
        const Route route = m_routes.value(request.path, Route{404, QByteArray("missing"), false});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status == 200 ? " OK" : " Error")
            + "\r\nContent-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
        reply += route.stopMidway ? route.body.left(route.body.size() / 2) : route.body;
        socket->write(reply);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
