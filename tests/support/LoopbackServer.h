#pragma once
// An HTTP server on 127.0.0.1 (a free port) in the test's own thread: a
// request waits for its answer in an event loop, which serves it too. Each
// request gets the next canned answer, raw bytes after an optional delay (no
// bytes: the connection is closed without a word), then a close or a reset.
// Made with Tls it speaks https, with a certificate for 127.0.0.1 that
// trustTestCertificate() makes every later client trust.
#include "support/TempDrive.h"

#include <QList>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <sys/socket.h>

struct LoopbackServer {
    struct Answer {
        QByteArray bytes;
        int delayMs = 0;
        bool reset = false;   // the connection ends with a reset (RST), not a close
    };
    enum Kind { Plain, Tls };
    static Answer ok(const QByteArray& body, int status = 200, const QByteArray& type = "text/plain; charset=utf-8")
    {
        return {"HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + (type.isEmpty() ? QByteArray() : "Content-Type: " + type + "\r\n")
                + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body};
    }
    explicit LoopbackServer(Kind kind = Plain)
    {
        testing_support::ensureCoreApplication();
        if (kind == Tls) {
            trustTestCertificate();
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(certificatePem()));
            config.setPrivateKey(QSslKey(keyPem(), QSsl::Ec));
            tls->setSslConfiguration(config);
            listener = std::move(tls);
        } else {
            listener = std::make_unique<QTcpServer>();
        }
        QTcpServer& server = *listener;
        server.listen(QHostAddress::LocalHost, 0);
        base = QStringLiteral("%1://127.0.0.1:%2").arg(kind == Tls ? "https" : "http").arg(server.serverPort());
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this, &server] {
            while (QTcpSocket* s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->canReadLine() || s->property("served").toBool())
                        return;
                    s->setProperty("served", true);
                    lastRequestLine = s->readLine().trimmed();
                    ++requests;
                    const Answer a = answers.isEmpty() ? Answer{} : answers.takeFirst();
                    QTimer::singleShot(a.delayMs, s, [s, a] {
                        s->write(a.bytes);
                        if (!a.reset) {
                            s->disconnectFromHost();
                            return;
                        }
                        // Out to the kernel first, then closed with no
                        // lingering: the peer is sent a reset.
                        s->flush();
                        const linger now{1, 0};
                        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                        s->abort();
                    });
                });
        });
    }
    void answer(const Answer& a) { answers << a; }

    static QByteArray certificatePem()
    {
        return
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBkDCCATagAwIBAgIUb8+cbUCmznVZ14xPVgXcrsLJ5gswCgYIKoZIzj0EAwIw\n"
        "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzA0NTQxNFoYDzIxMjYxMTEz\n"
        "MDQ1NDE0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
        "PQMBBwNCAAQ6TEzhDhKw77YedpK6UJnN/0c/e3Jzb1tB3/qxec2zOL896P5+dRDv\n"
        "CZPjauW0IaFQwUd0CGAbK8KVReQcL7WBo2QwYjAdBgNVHQ4EFgQUynsm1oqUdZMm\n"
        "4Q2N1435VNUp5lgwHwYDVR0jBBgwFoAUynsm1oqUdZMm4Q2N1435VNUp5lgwDwYD\n"
        "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC\n"
        "IDIMl9RGeveU+1/5UCD2aizdI0HWc2UHVRb0joeOto5KAiEAo6W7txRuVf20xnEm\n"
        "8LQxAzkYW2BV3SycaGsNiaCKQdI=\n"
        "-----END CERTIFICATE-----\n";
    }
    static QByteArray keyPem()
    {
        return
        "-----BEGIN PRIVATE KEY-----\n"
        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgD2kh5ygyIheAVRzm\n"
        "j26wiEk9kLjbFbfcrevmNvwSqQ2hRANCAAQ6TEzhDhKw77YedpK6UJnN/0c/e3Jz\n"
        "b1tB3/qxec2zOL896P5+dRDvCZPjauW0IaFQwUd0CGAbK8KVReQcL7WB\n"
        "-----END PRIVATE KEY-----\n";
    }
    static void trustTestCertificate()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        const QSslCertificate ours(certificatePem());
        if (config.caCertificates().contains(ours))
            return;
        config.addCaCertificate(ours);
        QSslConfiguration::setDefaultConfiguration(config);
    }

    std::unique_ptr<QTcpServer> listener;
    QString base;
    int requests = 0;
    QByteArray lastRequestLine;
    QList<Answer> answers;
};
