#include "support/LoopbackServer.h"

#include "platform/AppError.h"
#include "platform/Http.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every request goes straight to the test's own server.
class Http : public ::testing::Test {
protected:
    QString url() const { return server.base + QStringLiteral("/q/version.aui"); }
    testing_support::EnvGuard noProxy{"http_proxy", QByteArray()};
    LoopbackServer server;
};

} // namespace

TEST_F(Http, DocumentsErrorPagesAndGreekPagesAreTextAndABodyCutShortIsAFailure)
{
    server.answer({"HTTP/1.1 302 Moved\r\nLocation: /elsewhere/greek.aui\r\nContent-Length: 0\r\n\r\n"});
    server.answer(LoopbackServer::ok("\xc5\xeb\xeb\xe7\xed\xe9\xea\xdc", 200, {}));   // "Ελληνικά" in Windows-1253
    QtHttpClient client;
    EXPECT_EQ(client.get(url()).text, QString::fromUtf8("Ελληνικά"));   // after a move
    EXPECT_EQ(server.lastRequestLine, "GET /elsewhere/greek.aui HTTP/1.1");

    // Documents and error pages are text, line ends kept; a body cut short is a failure whatever the status.
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    struct Row { const char* what; QByteArray bytes; int error; const char* text; int status = 200; } rows[] = {
        {"document", LoopbackServer::ok("QMVERSIONINFO|2002.0009.0001|\xce\x9d\xce\xad\xce\xb1|New\r\n", 200, {}).bytes, 0,
         "QMVERSIONINFO|2002.0009.0001|\xce\x9d\xce\xad\xce\xb1|New\r\n"},
        {"error page", LoopbackServer::ok("<html>Not here</html>", 404, {}).bytes, 0, "<html>Not here</html>", 404},
        {"length kept", head + "Content-Length: 5\r\n\r\nhello", 0, "hello"},
        // Interim answers come first, each head with its own lines, then the one answer.
        {"after interim answers",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nContent-Length: 9\r\n\r\n" + head
             + "Content-Length: 5\r\n\r\nhello",
         0, "hello"},
        {"length longer than sent", head + "Content-Length: 100\r\n\r\nshort", errInetRequestFailed, ""},
        {"error page cut short", "HTTP/1.1 404 No\r\nContent-Length: 100\r\n\r\nshort", errInetRequestFailed, ""},
        {"two lengths", head + "Content-Length: 5\r\nContent-Length: 4\r\n\r\nhello", errInetRequestFailed, ""},
        {"chunks", head + "Transfer-Encoding: chunked\r\n\r\n3;x=1\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: t\r\n\r\n", 0, "hello"},
        {"chunk cut short", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n10\r\nabc", errInetRequestFailed, ""},
        {"last chunk missing", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", errInetRequestFailed, ""},
        {"chunk size not a number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", errInetRequestFailed, ""},
        {"body up to the close", head + "\r\nhello", 0, "hello"},
        {"head cut short", head + "Content-Le", errInetRequestFailed, ""},
        {"no response", "", errInetRequestFailed, ""},
    };
    for (const Row& row : rows) {
        server.answer({row.bytes});
        const HttpResult got = client.get(url());
        EXPECT_EQ(got.error, row.error) << row.what;
        EXPECT_EQ(got.text, QString::fromUtf8(row.text)) << row.what;
        EXPECT_TRUE(row.error || got.status == row.status) << row.what << " " << got.status;
    }

    // A first line that is no status line, or one whose code is out of range, is a
    // failed request, and no status came.
    for (const QByteArray first : {"SMTP/1.0 200 OK", "HTTP/1.1", "HTTP/1.1 OK fine", "<html>hello</html>",
                                   "HTTP/1.1 1000 Odd", "HTTP/1.1 99 Odd", "HTTP/1.1 -200 Odd"}) {
        server.answer({first + "\r\nContent-Length: 5\r\n\r\nhello"});
        const HttpResult got = client.get(url());
        EXPECT_EQ(got.error, errInetRequestFailed) << first.constData();
        EXPECT_EQ(got.status, 0) << first.constData();
        EXPECT_EQ(got.text, QString()) << first.constData();
    }
}

// A server that answers with a status line and then header lines without end.
TEST_F(Http, AHeaderFloodEndsAtTheDeadlineOrAtTheHeadBound)
{
    QTcpServer flood;
    ASSERT_TRUE(flood.listen(QHostAddress::LocalHost));
    QList<QPointer<QTcpSocket>> connections;
    int lineBytes = 0;
    QObject::connect(&flood, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = flood.nextPendingConnection();
        connections << s;
        s->write("HTTP/1.1 200 OK\r\n");
        auto* tick = new QTimer(s);
        QObject::connect(tick, &QTimer::timeout, s, [s, &lineBytes] {
            if (s->bytesToWrite() < 1024 * 1024)
                s->write("X-Pad: " + QByteArray(lineBytes, 'a') + "\r\n");
        });
        tick->start(1);
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/v").arg(flood.serverPort());
    HttpOptions quick;
    quick.timeoutMs = 300;
    // A trickle stays under the bound: the deadline ends it. A torrent
    // passes the bound long before the deadline.
    lineBytes = 1;
    EXPECT_EQ(QtHttpClient().get(address, quick).error, errInetTimeout);
    lineBytes = 16 * 1024;
    quick.timeoutMs = 60000;
    EXPECT_EQ(QtHttpClient().get(address, quick).error, errInetRequestFailed);
    // Each connection is dropped by the time the call returns, so the next
    // request is answered at once.
    for (const QPointer<QTcpSocket>& s : connections) {
        for (int i = 0; i < 100 && s && s->state() == QAbstractSocket::ConnectedState; ++i)
            s->waitForDisconnected(50);
        EXPECT_TRUE(!s || s->state() != QAbstractSocket::ConnectedState);
    }
    server.answer(LoopbackServer::ok("fine"));
    EXPECT_EQ(QtHttpClient().get(url()).text, QStringLiteral("fine"));
}

TEST_F(Http, TimeOutOversizeCancelRefusedConnectionAndBadAddress)
{
    QtHttpClient client;
    server.answer({LoopbackServer::ok("late").bytes, 60000});   // a stall
    server.answer(LoopbackServer::ok(QByteArray(3 * 1024 * 1024, 'x')));
    server.answer({LoopbackServer::ok("late").bytes, 60000});
    int asked = 0;
    const struct { const char* what; HttpOptions options; std::function<bool()> cancel; int error; } rows[] = {
        {"stall", HttpOptions{.timeoutMs = 300}, {}, errInetTimeout},
        {"larger than the default bound", {}, {}, errInetTooLarge},
        {"cancelled", {}, [&] { return ++asked > 3; }, 0},
    };
    for (const auto& r : rows) {
        const HttpResult got = client.get(url(), r.options, r.cancel);
        EXPECT_EQ(got.error, r.error) << r.what;
        EXPECT_EQ(got.cancelled, r.error == 0) << r.what;
        EXPECT_TRUE(got.text.isEmpty()) << r.what;
    }

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_EQ(QtHttpClient().get(QStringLiteral("http://127.0.0.1:%1/x").arg(port)).error, errInetCannotConnect);
    EXPECT_EQ(QtHttpClient().get("ftp://example.org/x").error, errInetBadAddress);
}

TEST(HttpProxy, TakesTheRequestWhenOneIsSet)
{
    LoopbackServer proxy;
    proxy.answer(LoopbackServer::ok("doc"));
    const testing_support::EnvGuard via("http_proxy", proxy.base.toLatin1());
    const HttpResult r = QtHttpClient().get("http://updates.quillmarsh.invalid/files/version.aui");
    EXPECT_EQ(r.error, 0);
    ASSERT_EQ(proxy.requests, 1);
    EXPECT_EQ(proxy.lastRequestLine, "GET http://updates.quillmarsh.invalid/files/version.aui HTTP/1.1");
}

// How a response says where its body ends, and what is made of each way.
TEST_F(Http, TransferCodingsOverrideTheLengthAndOnlyChunkedAloneIsRead)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunks = "3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n";
    // gzip of "abcdefg", in one chunk.
    const QByteArray gzip = QByteArray::fromHex("1f8b08000000000002034b4c4a4e494d4b0700a66a2a3107000000");
    const QByteArray gzipChunks = QByteArray::number(gzip.size(), 16) + "\r\n" + gzip + "\r\n0\r\n\r\n";
    struct Row { const char* what; QByteArray bytes; const char* text; } rows[] = {
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n" + chunks, "abcdefg"},
        {"chunked, any case", head + "transfer-encoding: Chunked\r\n\r\n" + chunks, "abcdefg"},
        {"chunked over a length", head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks, "abcdefg"},
        {"chunked then gzip, with a length", head + "Transfer-Encoding: chunked, gzip\r\nContent-Length: 5\r\n\r\n" + chunks, nullptr},
        {"gzip then chunked", head + "Transfer-Encoding: gzip, chunked\r\n\r\n" + gzipChunks, nullptr},
        {"gzip then chunked, in two lines", head + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + gzipChunks, nullptr},
        {"gzip alone, with a length", head + "Transfer-Encoding: gzip\r\nContent-Length: 27\r\n\r\n" + gzip, nullptr},
        {"chunked twice", head + "Transfer-Encoding: chunked, chunked\r\n\r\n" + chunks, nullptr},
        {"identity", head + "Transfer-Encoding: identity\r\nContent-Length: 3\r\n\r\nabc", nullptr},
        {"empty coding", head + "Transfer-Encoding: \r\nContent-Length: 3\r\n\r\nabc", nullptr},
        {"length", head + "Content-Length: 3\r\n\r\nabc", "abc"},
        {"length repeated alike", head + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nabc", "abc"},
        {"length with a sign", head + "Content-Length: +3\r\n\r\nabc", nullptr},
        {"length not a number", head + "Content-Length: 3x\r\n\r\nabc", nullptr},
        {"empty length", head + "Content-Length:\r\n\r\nabc", nullptr},
        // A chunk size is hexadecimal digits, then at most blanks and an extension.
        {"chunk size in capitals, blank before an extension",
         head + "Transfer-Encoding: chunked\r\n\r\nA ;x=1\r\nabcdefghij\r\n0\r\n\r\n", "abcdefghij"},
        {"chunk size with a sign", head + "Transfer-Encoding: chunked\r\n\r\n+3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n", nullptr},
        {"chunk size with 0x", head + "Transfer-Encoding: chunked\r\n\r\n0x3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n", nullptr},
        {"last chunk with a sign", head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n4\r\ndefg\r\n-0\r\n\r\n", nullptr},
        {"chunk size after a blank", head + "Transfer-Encoding: chunked\r\n\r\n 3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n", nullptr},
    };
    QtHttpClient client;
    for (const Row& row : rows) {
        server.answer({row.bytes});
        const HttpResult got = client.get(url());
        EXPECT_EQ(got.error, row.text ? 0 : errInetRequestFailed) << row.what;
        EXPECT_EQ(got.text, QString::fromLatin1(row.text)) << row.what;
    }
}

// A reset reaches the client as a close does, over TLS too: a body that only
// the close ends may have been cut anywhere, so one that must be whole needs
// a length or chunks.
TEST(HttpFraming, ABodyThatOnlyTheCloseEndsIsRefusedWhenItMustBeWhole)
{
    const testing_support::EnvGuard noProxy("http_proxy", QByteArray());
    const testing_support::EnvGuard noSecureProxy("https_proxy", QByteArray());
    const QByteArray document = "QMVERSIONINFO|2099.0001.0002|1|en|gr|http://a.test/quillmarsh-setup.zip";
    const QByteArray cut = document.chopped(20);
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray length = "Content-Length: " + QByteArray::number(document.size()) + "\r\n";
    struct Row { const char* what; LoopbackServer::Answer answer; bool whole; } rows[] = {
        {"no length, cut by a reset", {head + "\r\n" + cut, 0, true}, false},
        {"no length, closed", {head + "\r\n" + document}, false},
        {"a length, cut by a reset", {head + length + "\r\n" + cut, 0, true}, false},
        {"a length, whole", {head + length + "\r\n" + document}, true},
        {"chunks, whole", {head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(document.size(), 16) + "\r\n"
                           + document + "\r\n0\r\n\r\n"}, true},
    };
    HttpOptions framed;
    framed.framedBodyOnly = true;
    for (const LoopbackServer::Kind kind : {LoopbackServer::Plain, LoopbackServer::Tls}) {
        LoopbackServer server(kind);
        for (const Row& row : rows) {
            server.answer(row.answer);
            const HttpResult got = QtHttpClient().get(server.base + "/v", framed);
            EXPECT_EQ(got.error, row.whole ? 0 : errInetRequestFailed) << row.what << " " << server.base.toStdString();
            EXPECT_EQ(got.text, row.whole ? QString::fromLatin1(document) : QString()) << row.what;
        }
        EXPECT_EQ(server.requests, int(std::size(rows)));
    }
}

namespace {

// A web proxy on 127.0.0.1 that answers CONNECT: it opens the tunnel to the
// port asked for on 127.0.0.1, refuses, or answers with header lines
// without end.
struct ConnectProxy {
    enum Mode { Tunnel, Refuse, Flood };
    explicit ConnectProxy(Mode mode)
    {
        server.listen(QHostAddress::LocalHost);
        address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()).toLatin1();
        QObject::connect(&server, &QTcpServer::newConnection, [this, mode] {
            QTcpSocket* c = server.nextPendingConnection();
            QObject::connect(c, &QTcpSocket::readyRead, c, [this, mode, c] {
                if (c->property("answered").toBool())
                    return;
                QByteArray asked = c->property("asked").toByteArray() + c->readAll();
                c->setProperty("asked", asked);
                if (!asked.contains("\r\n\r\n"))
                    return;
                c->setProperty("answered", true);
                requestLine = asked.left(asked.indexOf("\r\n"));
                if (mode == Refuse) {
                    c->write("HTTP/1.1 403 No\r\nContent-Length: 0\r\n\r\n");
                    c->disconnectFromHost();
                } else if (mode == Flood) {
                    c->write("HTTP/1.1 200 OK\r\n");
                    auto* tick = new QTimer(c);
                    QObject::connect(tick, &QTimer::timeout, c, [this, c] {
                        sent = written - c->bytesToWrite();
                        while (c->bytesToWrite() < 1024 * 1024) {
                            const QByteArray line = "X-Flood: " + QByteArray(1024, 'a') + "\r\n";
                            written += c->write(line);
                        }
                    });
                    tick->start(1);
                } else {
                    auto* up = new QTcpSocket(c);
                    QObject::connect(up, &QTcpSocket::connected, c, [c] { c->write("HTTP/1.1 200 Open\r\n\r\n"); });
                    QObject::connect(up, &QTcpSocket::readyRead, c, [c, up] { c->write(up->readAll()); });
                    QObject::connect(c, &QTcpSocket::readyRead, up, [c, up] { up->write(c->readAll()); });
                    QObject::connect(up, &QTcpSocket::disconnected, c, [c] { c->disconnectFromHost(); });
                    up->connectToHost(QHostAddress::LocalHost, quint16(requestLine.split(':').value(1).split(' ').value(0).toUInt()));
                }
            });
        });
    }
    QTcpServer server;
    QByteArray address;
    QByteArray requestLine;
    qint64 written = 0;
    qint64 sent = 0;   // taken off the proxy's hands by the kernel, as of the last tick
};

} // namespace

TEST(HttpProxy, HttpsTunnelsThroughItAndItsAnswerIsBounded)
{
    const testing_support::EnvGuard noExceptions("no_proxy", QByteArray());
    LoopbackServer target(LoopbackServer::Tls);
    target.answer(LoopbackServer::ok("secret"));
    const QString url = target.base + "/files/version.aui";
    {
        ConnectProxy proxy(ConnectProxy::Tunnel);
        const testing_support::EnvGuard via("http_proxy", proxy.address);
        const testing_support::EnvGuard secureVia("https_proxy", proxy.address);
        const HttpResult r = QtHttpClient().get(url);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.text, "secret");
        EXPECT_EQ(proxy.requestLine, "CONNECT 127.0.0.1:" + QByteArray::number(target.listener->serverPort()) + " HTTP/1.1");
        EXPECT_EQ(target.lastRequestLine, "GET /files/version.aui HTTP/1.1");
    }
    {
        ConnectProxy proxy(ConnectProxy::Refuse);
        const testing_support::EnvGuard via("http_proxy", proxy.address);
        const testing_support::EnvGuard secureVia("https_proxy", proxy.address);
        EXPECT_EQ(QtHttpClient().get(url).error, errInetCannotConnect);
    }
    {
        // The answer is given up on once it is longer than any head may be:
        // what the proxy got rid of is that plus what the kernel's buffers
        // hold, far from what it could send until the deadline.
        ConnectProxy proxy(ConnectProxy::Flood);
        const testing_support::EnvGuard via("http_proxy", proxy.address);
        const testing_support::EnvGuard secureVia("https_proxy", proxy.address);
        HttpOptions options;
        options.timeoutMs = 5000;
        EXPECT_EQ(QtHttpClient().get(url, options).error, errInetRequestFailed);
        EXPECT_LT(proxy.sent, 16 * 1024 * 1024);
        EXPECT_EQ(target.requests, 1);
    }
}

namespace {

// A SOCKS5 proxy on 127.0.0.1 without authentication: it connects to the
// IPv4 address and port asked for and then relays both ways.
struct SocksProxy {
    SocksProxy()
    {
        server.listen(QHostAddress::LocalHost);
        address = QStringLiteral("socks5://127.0.0.1:%1").arg(server.serverPort()).toLatin1();
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* c = server.nextPendingConnection();
            QObject::connect(c, &QTcpSocket::readyRead, c, [this, c] {
                if (c->property("relaying").toBool())
                    return;
                QByteArray got = c->property("got").toByteArray() + c->readAll();
                c->setProperty("got", got);
                // Greeting: 05, the count of methods, the methods.
                if (got.size() < 2 || got.size() < 2 + quint8(got[1]))
                    return;
                const int greeting = 2 + quint8(got[1]);
                if (!c->property("greeted").toBool()) {
                    c->setProperty("greeted", true);
                    c->write(QByteArray::fromHex("0500"));
                }
                // Request: 05 01 00 01, four address bytes, two port bytes.
                const QByteArray request = got.mid(greeting);
                if (request.size() < 10)
                    return;
                asked = request.left(10);
                c->setProperty("relaying", true);
                const quint16 port = quint16(quint8(request[8]) << 8 | quint8(request[9]));
                auto* up = new QTcpSocket(c);
                QObject::connect(up, &QTcpSocket::connected, c, [c] { c->write(QByteArray::fromHex("05000001000000000000")); });
                QObject::connect(up, &QTcpSocket::readyRead, c, [c, up] { c->write(up->readAll()); });
                QObject::connect(c, &QTcpSocket::readyRead, up, [c, up] { up->write(c->readAll()); });
                QObject::connect(up, &QTcpSocket::disconnected, c, [c] { c->disconnectFromHost(); });
                up->connectToHost(QHostAddress::LocalHost, port);
            });
        });
    }
    QTcpServer server;
    QByteArray address;
    QByteArray asked;   // the connect request as it came
};

} // namespace

// A SOCKS proxy is the socket's to use: the request itself is the one a
// server gets straight, only the connection goes round.
TEST_F(Http, ASocksProxyCarriesTheConnectionAndAClosedOneIsUnableToConnect)
{
    const testing_support::EnvGuard noExceptions("no_proxy", QByteArray());
    server.answer(LoopbackServer::ok("through socks"));
    {
        SocksProxy socks;
        const testing_support::EnvGuard via("http_proxy", socks.address);
        const HttpResult got = QtHttpClient().get(url());
        EXPECT_EQ(got.error, 0);
        EXPECT_EQ(got.text, QStringLiteral("through socks"));
        const quint16 port = server.listener->serverPort();
        EXPECT_EQ(socks.asked.toHex(), (QByteArray::fromHex("050100017f000001") + char(port >> 8) + char(port & 0xff)).toHex());
        EXPECT_EQ(server.lastRequestLine, "GET /q/version.aui HTTP/1.1");
    }
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QByteArray closed = "socks5://127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    const testing_support::EnvGuard via("http_proxy", closed);
    EXPECT_EQ(QtHttpClient().get(url()).error, errInetCannotConnect);
    EXPECT_EQ(server.requests, 1);
}

// A name no resolver knows is a connection that cannot be made, with no
// status and no text.
TEST_F(Http, AHostThatCannotBeFoundIsUnableToConnect)
{
    HttpOptions options;
    options.timeoutMs = 5000;
    const HttpResult got = QtHttpClient().get("http://no-such-host.quillmarsh.invalid/v", options);
    EXPECT_EQ(got.error, errInetCannotConnect);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.text, QString());
}

namespace {

// A server that keeps each request's whole head as it came off the wire and
// answers it with the next canned bytes, then closes.
struct WireServer {
    explicit WireServer(const QHostAddress& on = QHostAddress::LocalHost)
    {
        testing_support::ensureCoreApplication();
        listening = server.listen(on);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* c = server.nextPendingConnection();
            QObject::connect(c, &QTcpSocket::readyRead, c, [this, c] {
                if (c->property("answered").toBool())
                    return;
                const QByteArray got = c->property("got").toByteArray() + c->readAll();
                c->setProperty("got", got);
                if (!got.contains("\r\n\r\n"))
                    return;
                c->setProperty("answered", true);
                heads << got;
                const QByteArray answer = answers.isEmpty() ? QByteArray() : answers.takeFirst();
                if (!trickle) {
                    c->write(answer);
                    if (!rest.isEmpty()) {
                        // The rest once the client has long read the first part.
                        QTimer::singleShot(100, c, [c, more = rest] {
                            c->write(more);
                            c->disconnectFromHost();
                        });
                        return;
                    }
                    if (!hold)
                        c->disconnectFromHost();
                    return;
                }
                // A byte at a time, each on a tick of its own.
                auto* tick = new QTimer(c);
                QObject::connect(tick, &QTimer::timeout, c, [c, tick, answer, sent = qsizetype(0)]() mutable {
                    if (sent == answer.size()) {
                        tick->stop();
                        c->disconnectFromHost();
                        return;
                    }
                    c->write(answer.mid(sent++, 1));
                    c->flush();
                });
                tick->start(1);
            });
        });
    }
    QByteArray port() const { return QByteArray::number(server.serverPort()); }
    QTcpServer server;
    bool listening = false;
    bool trickle = false;
    bool hold = false;   // the connection stays open after the answer
    QByteArray rest;     // sent a while after each answer, before the close
    QList<QByteArray> answers;
    QList<QByteArray> heads;
};

QByteArray moved(int status, const QByteArray& location)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location + "\r\nContent-Length: 5\r\n\r\nmoved";
}

} // namespace

// What goes on the wire: the request line and each header, straight and
// through a web proxy (which is given the whole address and, when the proxy
// names a user, the credentials).
TEST(HttpWire, TheRequestAsAServerAndAWebProxySeeIt)
{
    const testing_support::EnvGuard noExceptions("no_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    const QByteArray tail = "\r\nAccept-Encoding: identity\r\nConnection: close\r\nUser-Agent: Quillmarsh\r\n";
    const QByteArray host = "127.0.0.1:" + wire.port();
    {
        const testing_support::EnvGuard direct("http_proxy", QByteArray());
        wire.answers << LoopbackServer::ok("a").bytes << LoopbackServer::ok("b").bytes;
        EXPECT_EQ(QtHttpClient().get("http://" + host + "/p/a%20b?x=1&y=%C3%A9#frag").text, "a");
        EXPECT_EQ(QtHttpClient().get("http://" + host).text, "b");
        ASSERT_EQ(wire.heads.size(), 2);
        EXPECT_EQ(wire.heads[0], "GET /p/a%20b?x=1&y=%C3%A9 HTTP/1.1\r\nHost: " + host + tail + "\r\n");
        EXPECT_EQ(wire.heads[1], "GET / HTTP/1.1\r\nHost: " + host + tail + "\r\n");
    }
    wire.heads.clear();
    {
        const testing_support::EnvGuard via("http_proxy", "http://quill:m%40rsh@127.0.0.1:" + wire.port());
        wire.answers << LoopbackServer::ok("c").bytes;
        EXPECT_EQ(QtHttpClient().get("http://me:pw@updates.quillmarsh.invalid:8080/files/v.aui?q=1#x").text, "c");
        ASSERT_EQ(wire.heads.size(), 1);
        const QByteArray credentials = "Proxy-Authorization: Basic " + QByteArray("quill:m@rsh").toBase64() + "\r\n";
        EXPECT_EQ(wire.heads[0], "GET http://updates.quillmarsh.invalid:8080/files/v.aui?q=1 HTTP/1.1\r\n"
                                 "Host: updates.quillmarsh.invalid:8080" + tail + credentials + "\r\n");
    }
    {
        // A proxy that names no user is given no credentials.
        const testing_support::EnvGuard via("http_proxy", "http://127.0.0.1:" + wire.port());
        wire.answers << LoopbackServer::ok("d").bytes;
        EXPECT_EQ(QtHttpClient().get("http://updates.quillmarsh.invalid").text, "d");
        ASSERT_EQ(wire.heads.size(), 2);
        EXPECT_EQ(wire.heads[1], "GET http://updates.quillmarsh.invalid HTTP/1.1\r\nHost: updates.quillmarsh.invalid" + tail + "\r\n");
    }
    wire.heads.clear();
    {
        // An address given by number in IPv6 is named in brackets.
        WireServer six(QHostAddress::LocalHostIPv6);
        if (six.listening) {
            const testing_support::EnvGuard direct("http_proxy", QByteArray());
            six.answers << LoopbackServer::ok("six").bytes;
            EXPECT_EQ(QtHttpClient().get("http://[::1]:" + six.port() + "/v").text, "six");
            ASSERT_EQ(six.heads.size(), 1);
            EXPECT_EQ(six.heads[0], "GET /v HTTP/1.1\r\nHost: [::1]:" + six.port() + tail + "\r\n");
        }
    }
}

// The proxy is asked for a tunnel to the server's port (443 when the address
// names none), with the credentials; only a plain yes with nothing after it
// opens it.
TEST(HttpWire, TheTunnelRequestAndEachAnswerThatOpensNone)
{
    const testing_support::EnvGuard noExceptions("no_proxy", QByteArray());
    WireServer proxy;
    ASSERT_TRUE(proxy.listening);
    const testing_support::EnvGuard via("http_proxy", "http://quill:pw@127.0.0.1:" + proxy.port());
    const testing_support::EnvGuard secureVia("https_proxy", "http://quill:pw@127.0.0.1:" + proxy.port());
    const QByteArray credentials = "Proxy-Authorization: Basic " + QByteArray("quill:pw").toBase64() + "\r\n";
    const struct { const char* what; QByteArray answer; int error; } rows[] = {
        {"refused", "HTTP/1.1 403 No\r\nContent-Length: 0\r\n\r\n", errInetCannotConnect},
        {"credentials wanted", "HTTP/1.1 407 Who\r\n\r\n", errInetCannotConnect},
        {"moved", "HTTP/1.1 302 There\r\nLocation: http://x.test/\r\n\r\n", errInetCannotConnect},
        {"interim, then refused", "HTTP/1.1 100 Go\r\n\r\nHTTP/1.1 502 Down\r\n\r\n", errInetCannotConnect},
        {"yes with bytes after it", "HTTP/1.1 200 Open\r\n\r\nHTTP/1.1 200 OK\r\n", errInetRequestFailed},
        {"closed without a word", "", errInetRequestFailed},
        {"closed inside the answer", "HTTP/1.1 200 Op", errInetRequestFailed},
        {"no status line", "SSH-2.0-OpenSSH\r\n\r\n", errInetRequestFailed},
    };
    for (const auto& row : rows) {
        proxy.answers << row.answer;
        const HttpResult got = QtHttpClient().get("https://updates.quillmarsh.invalid/files/v.aui");
        EXPECT_EQ(got.error, row.error) << row.what;
        EXPECT_EQ(got.text, QString()) << row.what;
    }
    proxy.answers << "HTTP/1.1 403 No\r\n\r\n";
    EXPECT_EQ(QtHttpClient().get("https://updates.quillmarsh.invalid:8443/v").error, errInetCannotConnect);
    ASSERT_EQ(proxy.heads.size(), int(std::size(rows)) + 1);
    const QByteArray tail = "\r\nUser-Agent: Quillmarsh\r\n" + credentials + "\r\n";
    EXPECT_EQ(proxy.heads[0], "CONNECT updates.quillmarsh.invalid:443 HTTP/1.1\r\nHost: updates.quillmarsh.invalid:443" + tail);
    EXPECT_EQ(proxy.heads.last(), "CONNECT updates.quillmarsh.invalid:8443 HTTP/1.1\r\nHost: updates.quillmarsh.invalid:8443" + tail);
}

// Moves are followed five times and no more, relative ones from where they
// were met; only a 3xx with a Location moves.
TEST(HttpWire, MovesAreFollowedFiveTimesAndOnlyA3xxWithALocationMoves)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    const QString base = "http://127.0.0.1:" + wire.port();
    wire.answers << moved(301, "/a/1") << moved(302, "2") << moved(303, "../b/3") << moved(307, base.toLatin1() + "/c/4")
                 << moved(308, "/d/5") << LoopbackServer::ok("five moves on").bytes;
    HttpResult got = QtHttpClient().get(base + "/start");
    EXPECT_EQ(got.text, "five moves on");
    EXPECT_EQ(got.status, 200);
    QList<QByteArray> lines;
    for (const QByteArray& head : std::as_const(wire.heads))
        lines << head.left(head.indexOf("\r\n"));
    EXPECT_EQ(lines, (QList<QByteArray>{"GET /start HTTP/1.1", "GET /a/1 HTTP/1.1", "GET /a/2 HTTP/1.1",
                                        "GET /b/3 HTTP/1.1", "GET /c/4 HTTP/1.1", "GET /d/5 HTTP/1.1"}));

    // A sixth move is not taken: the move itself is the answer.
    wire.heads.clear();
    for (int i = 0; i < 6; ++i)
        wire.answers << moved(302, "/again");
    wire.answers << LoopbackServer::ok("too far").bytes;
    got = QtHttpClient().get(base + "/start");
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.status, 302);
    EXPECT_EQ(got.text, "moved");
    EXPECT_EQ(wire.heads.size(), 6);
    wire.answers.clear();

    const struct { const char* what; QByteArray answer; int status; const char* text; } rows[] = {
        {"300 moves", moved(300, "/there"), 200, "arrived"},
        {"399 moves", moved(399, "/there"), 200, "arrived"},
        {"299 stays", moved(299, "/there"), 299, "moved"},
        {"400 stays", moved(400, "/there"), 400, "moved"},
        {"no Location", "HTTP/1.1 302 Moved\r\nContent-Length: 2\r\n\r\nno", 302, "no"},
        {"not to another scheme", moved(302, "ftp://127.0.0.1/x"), 302, "moved"},
    };
    for (const auto& row : rows) {
        wire.heads.clear();
        wire.answers = {row.answer, LoopbackServer::ok("arrived").bytes};
        got = QtHttpClient().get(base + "/start");
        EXPECT_EQ(got.error, 0) << row.what;
        EXPECT_EQ(got.status, row.status) << row.what;
        EXPECT_EQ(got.text, QString::fromLatin1(row.text)) << row.what;
        EXPECT_EQ(wire.heads.size(), row.status == 200 ? 2 : 1) << row.what;
    }
}

// A secure document never moves to a plain address; to another secure one it does.
TEST(HttpWire, ASecureDocumentNeverMovesToAPlainAddress)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    const testing_support::EnvGuard secureDirect("https_proxy", QByteArray());
    LoopbackServer secure(LoopbackServer::Tls);
    WireServer plain;
    secure.answer({moved(302, "http://127.0.0.1:" + plain.port() + "/plain")});
    secure.answer({moved(302, "/still-secure")});
    secure.answer(LoopbackServer::ok("secure again"));
    plain.answers << LoopbackServer::ok("plain").bytes;
    HttpResult got = QtHttpClient().get(secure.base + "/v");
    EXPECT_EQ(got.status, 302);
    EXPECT_EQ(got.text, "moved");
    EXPECT_TRUE(plain.heads.isEmpty());
    got = QtHttpClient().get(secure.base + "/v");
    EXPECT_EQ(got.text, "secure again");
    EXPECT_EQ(secure.lastRequestLine, "GET /still-secure HTTP/1.1");
}

// The size bound and the head bound hold to the byte, whichever way the
// body is framed; status lines and header lines are read exactly.
TEST(HttpWire, BoundsHoldToTheByteAndTheHeadIsReadExactly)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    const QString address = "http://127.0.0.1:" + wire.port() + "/v";
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const QByteArray ten = "0123456789";
    auto chunked = [&](const QByteArray& body) {
        return head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size() - 1, 16) + "\r\n"
            + body.chopped(1) + "\r\n1\r\n" + body.right(1) + "\r\n0\r\n\r\n";
    };
    // A head of exactly 64 KiB, counting each line with its CR LF.
    auto headOf = [&](qsizetype total) {
        const QByteArray start = head + "Content-Length: 2\r\n";
        const qsizetype pad = total - start.size() - 2 - QByteArray("X-Pad: \r\n").size();
        return start + "X-Pad: " + QByteArray(pad, 'p') + "\r\n\r\nok";
    };
    HttpOptions ten9;
    ten9.maxBytes = 10;
    const struct { const char* what; QByteArray answer; HttpOptions options; int error; int status; const char* text; } rows[] = {
        {"length at the bound", head + "Content-Length: 10\r\n\r\n" + ten, ten9, 0, 200, "0123456789"},
        {"length past the bound", head + "Content-Length: 11\r\n\r\n" + ten + "a", ten9, errInetTooLarge, 200, ""},
        {"chunks at the bound", chunked(ten), ten9, 0, 200, "0123456789"},
        {"chunks past the bound", chunked(ten + "a"), ten9, errInetTooLarge, 200, ""},
        {"to the close at the bound", head + "\r\n" + ten, ten9, 0, 200, "0123456789"},
        {"to the close past the bound", head + "\r\n" + ten + "a", ten9, errInetTooLarge, 200, ""},
        {"head at its bound", headOf(64 * 1024), {}, 0, 200, "ok"},
        {"head past its bound", headOf(64 * 1024 + 1), {}, errInetRequestFailed, 200, ""},
        {"no content", "HTTP/1.1 204 None\r\n\r\nignored", {}, 0, 204, ""},
        {"not modified", "HTTP/1.1 304 Same\r\n\r\nignored", {}, 0, 304, ""},
        {"empty by length", head + "Content-Length: 0\r\n\r\n", {}, 0, 200, ""},
        {"status 100 is interim", "HTTP/1.1 100 Go\r\n\r\nHTTP/1.1 201 Made\r\nContent-Length: 1\r\n\r\nm", {}, 0, 201, "m"},
        {"status 199 is interim", "HTTP/1.1 199 Go\r\nX: y\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nm", {}, 0, 200, "m"},
        {"status 999", "HTTP/1.1 999 Odd\r\nContent-Length: 1\r\n\r\nm", {}, 0, 999, "m"},
        {"status 1000", "HTTP/1.1 1000 Odd\r\nContent-Length: 1\r\n\r\nm", {}, errInetRequestFailed, 0, ""},
        {"status 99", "HTTP/1.1 99 Odd\r\nContent-Length: 1\r\n\r\nm", {}, errInetRequestFailed, 0, ""},
        {"HTTP/1.0 with a bare LF", "HTTP/1.0 200 OK\nContent-Length: 1\n\nm", {}, 0, 200, "m"},
        {"header names in any case, blanks round", head + "  content-LENGTH :  1 \r\n\r\nm", {}, 0, 200, "m"},
        {"header line without a colon", head + "Content-Length 1\r\n\r\nm", {}, errInetRequestFailed, 200, ""},
        {"header line starting with a colon", head + ": 1\r\nContent-Length: 1\r\n\r\nm", {}, errInetRequestFailed, 200, ""},
        {"chunk not ended by CR LF", head + "Transfer-Encoding: chunked\r\n\r\n1\r\nmX\r\n0\r\n\r\n", {}, errInetRequestFailed, 200, ""},
        {"trailer lines", head + "Transfer-Encoding: chunked\r\n\r\n1\r\nm\r\n0\r\nA: b\r\nC: d\r\n\r\n", {}, 0, 200, "m"},
        {"trailer never ended", head + "Transfer-Encoding: chunked\r\n\r\n1\r\nm\r\n0\r\nA: b\r\n", {}, errInetRequestFailed, 200, ""},
    };
    for (const auto& row : rows) {
        wire.answers << row.answer;
        const HttpResult got = QtHttpClient().get(address, row.options);
        EXPECT_EQ(got.error, row.error) << row.what;
        // A failure keeps the status that came before it.
        EXPECT_EQ(got.status, row.status) << row.what;
        EXPECT_EQ(got.text, QString::fromLatin1(row.text)) << row.what;
        EXPECT_FALSE(got.cancelled) << row.what;
    }
}

// A chunk size line may run as long as a head may be, extensions and all,
// whether or not its end has come yet; one byte more is a failure.
TEST(HttpWire, AChunkSizeLineMayBeAsLongAsAHead)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    const QString address = "http://127.0.0.1:" + wire.port() + "/v";
    const QByteArray head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    wire.rest = "\nhello\r\n0\r\n\r\n";
    for (const qsizetype line : {64 * 1024, 64 * 1024 + 1}) {
        // The size, an extension, and the CR: all before the LF comes.
        wire.answers << head + "5;" + QByteArray(line - 3, 'x') + "\r";
        const HttpResult got = QtHttpClient().get(address);
        const bool within = line == 64 * 1024;
        EXPECT_EQ(got.error, within ? 0 : errInetRequestFailed) << line;
        EXPECT_EQ(got.text, within ? QStringLiteral("hello") : QString()) << line;
    }
}

// A response that arrives a byte at a time is read as the same response,
// whichever part of it each byte ends: status line, headers, length-framed
// body, chunk sizes, chunk data and their ends, and the trailer.
TEST(HttpWire, AResponseTrickledAByteAtATimeIsReadTheSame)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    wire.trickle = true;
    const QString address = "http://127.0.0.1:" + wire.port() + "/v";
    const QByteArray head = "HTTP/1.1 100 Go\r\n\r\nHTTP/1.1 200 OK\r\nX-A: b\r\n";
    wire.answers << head + "Content-Length: 5\r\n\r\nhello"
                 << head + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nT: 1\r\n\r\n"
                 << head + "\r\nhello";
    for (int k = 0; k < 3; ++k) {
        const HttpResult got = QtHttpClient().get(address);
        EXPECT_EQ(got.error, 0) << k;
        EXPECT_EQ(got.status, 200) << k;
        EXPECT_EQ(got.text, QStringLiteral("hello")) << k;
    }
}

// A transfer cut short after the head: the caller's cancel gives nothing at
// all, not even the status; the deadline gives its error with the status
// that came, and never the part of the body that did.
TEST(HttpWire, ACancelOrDeadlineAfterTheHeadLeavesNoDocument)
{
    const testing_support::EnvGuard direct("http_proxy", QByteArray());
    WireServer wire;
    ASSERT_TRUE(wire.listening);
    wire.hold = true;
    const QString address = "http://127.0.0.1:" + wire.port() + "/v";
    const QByteArray partial = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf";
    wire.answers << partial << partial;
    int asked = 0;
    HttpResult got = QtHttpClient().get(address, {}, [&] { return ++asked > 5; });
    EXPECT_TRUE(got.cancelled);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.text, QString());
    HttpOptions quick;
    quick.timeoutMs = 300;
    got = QtHttpClient().get(address, quick, [] { return false; });
    EXPECT_FALSE(got.cancelled);
    EXPECT_EQ(got.error, errInetTimeout);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.text, QString());
}
