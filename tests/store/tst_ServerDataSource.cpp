#include "EDatabaseError.h"
#include "PostgresConnectDefaults.h"
#include "PostgresDatabase.h"
#include "ServerDataSource.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

class tst_ServerDataSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toldFromAFilePath_data();
    void toldFromAFilePath();
    void passwordIsLeftOut_data();
    void passwordIsLeftOut();
    void networkConnectionsAreVerified_data();
    void networkConnectionsAreVerified();
    void servicesAreNamedByWhatTheyReach();

private:
    QTemporaryDir m_serviceFolder;
};

void tst_ServerDataSource::initTestCase()
{
    // The rows say what the environment holds.
    for (const char *name : {"PGHOST", "PGHOSTADDR", "PGSSLMODE", "PGCHANNELBINDING", "PGCONNECT_TIMEOUT", "PGSERVICE"})
        qunsetenv(name);
    // Services as a user's ~/.pg_service.conf holds them; nothing listens on their ports.
    QFile services(m_serviceFolder.filePath(QStringLiteral("pg_service.conf")));
    QVERIFY(services.open(QIODevice::WriteOnly));
    services.write("[prod]\nhost=localhost\nport=1\ndbname=proddb\nuser=anna\n"
                   "[test]\nhost=localhost\nport=2\ndbname=testdb\nuser=anna\n"
                   "[lab]\nhost=localhost\nport=1\nsslmode=require\n"
                   "[desk]\nhost=/run/postgresql\ndbname=speeches\n");
    services.close();
    qputenv("PGSERVICEFILE", QFile::encodeName(services.fileName()));
}

void tst_ServerDataSource::toldFromAFilePath_data()
{
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("looksLikeOne");

    QTest::newRow("URI") << "postgresql://tinlark@db.example.org:5432/speeches" << true << true;
    QTest::newRow("short URI scheme") << "postgres://localhost/speeches" << true << true;
    // PostgreSQL reads the scheme in small letters only.
    QTest::newRow("URI scheme in capitals") << "PostgreSQL://localhost/speeches" << false << true;
    QTest::newRow("keyword string") << "host=localhost dbname=speeches" << true << true;
    QTest::newRow("keyword string with a socket folder") << "host=/var/run/postgresql dbname=speeches" << true << true;
    QTest::newRow("keyword string starting with the database") << "dbname = speeches user=tinlark" << true << true;
    QTest::newRow("keyword string starting with any keyword")
        << "channel_binding=require host=db.example.com dbname=speeches password='two words'" << true << true;
    QTest::newRow("keyword string with one keyword") << "sslcert=/home/ann/.postgresql/ann.crt" << true << true;
    QTest::newRow("keyword string PostgreSQL cannot read") << "host=db.example.com password=two words" << false << true;
    QTest::newRow("unknown keyword") << "host=db.example.com colour=blue" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("absolute file path") << "/home/ann/Speeches.csp" << false << false;
    QTest::newRow("file path holding '='") << "/home/ann/host=old/Speeches.csp" << false << false;
    QTest::newRow("file name holding '='") << "a=b.csp" << false << false;
    QTest::newRow("file named after the scheme") << "postgresql.csp" << false << false;
    QTest::newRow("Windows path") << "C:\\Speeches\\Speeches.csp" << false << false;
}

void tst_ServerDataSource::toldFromAFilePath()
{
    QFETCH(QString, dataSource);
    QFETCH(bool, server);
    QFETCH(bool, looksLikeOne);
    QCOMPARE(isServerDataSource(dataSource), server);
    QCOMPARE(looksLikeServerDataSource(dataSource), looksLikeOne);
}

void tst_ServerDataSource::passwordIsLeftOut_data()
{
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<QStringList>("settings"); // what is left, in any order; none: unchanged
    QTest::newRow("URI") << "postgresql://anna:it%27s%5Cmine@db.example.org:5433/speeches?sslmode=require"
                         << QStringList{"user='anna'", "host='db.example.org'", "port='5433'", "dbname='speeches'",
                                        "sslmode='require'"};
    QTest::newRow("keyword string, quotes and backslashes kept")
        << "host=db dbname=team application_name='a\\'b\\\\c' password='it\\'s mine'"
        << QStringList{"host='db'", "dbname='team'", "application_name='a\\'b\\\\c'"};
    QTest::newRow("a key's passphrase") << "host=db sslkey=/home/ann/k.key sslpassword=unlock"
                                        << QStringList{"host='db'", "sslkey='/home/ann/k.key'"};
    QTest::newRow("no password") << "postgresql://anna@db.example.org/speeches" << QStringList();
    QTest::newRow("file") << "/home/ann/password=it's mine.csp" << QStringList();
}

void tst_ServerDataSource::passwordIsLeftOut()
{
    QFETCH(QString, dataSource);
    QFETCH(QStringList, settings);
    const QString left = withoutPassword(dataSource);
    if (settings.isEmpty()) {
        QCOMPARE(left, dataSource);
        return;
    }
    QVERIFY2(!left.contains(QLatin1String("mine")), qPrintable(left));
    QVERIFY(isServerDataSource(left));
    for (const QString &setting : settings)
        QVERIFY2(left.contains(setting), qPrintable(left));
    QCOMPARE(left.count(QLatin1String("='")), settings.size());
}

void tst_ServerDataSource::networkConnectionsAreVerified_data()
{
    QTest::addColumn<QByteArray>("dataSource");
    QTest::addColumn<QByteArray>("environment"); // NAME=value, or empty
    QTest::addColumn<QStringList>("defaults");

    const QStringList all{"connect_timeout=10", "sslmode=verify-full", "channel_binding=require"};
    const QStringList timeoutOnly{"connect_timeout=10"};
    QTest::newRow("host name") << QByteArray("host=db.example.com dbname=speeches") << QByteArray() << all;
    QTest::newRow("host address") << QByteArray("hostaddr=192.0.2.7 dbname=speeches") << QByteArray() << all;
    QTest::newRow("URI") << QByteArray("postgresql://ann@db.example.com/speeches") << QByteArray() << all;
    QTest::newRow("socket folder") << QByteArray("host=/run/postgresql dbname=speeches") << QByteArray() << timeoutOnly;
    QTest::newRow("URI to a socket folder") << QByteArray("postgresql:///speeches?host=/run/postgresql") << QByteArray()
                                            << timeoutOnly;
    QTest::newRow("default socket") << QByteArray("dbname=speeches") << QByteArray() << timeoutOnly;
    QTest::newRow("a socket, then a host") << QByteArray("host=/run/postgresql,db.example.com") << QByteArray() << all;
    QTest::newRow("host from the environment") << QByteArray("dbname=speeches") << QByteArray("PGHOST=db.example.com")
                                               << all;
    QTest::newRow("the string's own choice")
        << QByteArray("host=db.example.com sslmode=require channel_binding=prefer connect_timeout=3") << QByteArray()
        << QStringList();
    QTest::newRow("a service reaching a host") << QByteArray("service=prod") << QByteArray() << all;
    QTest::newRow("a service's own choice") << QByteArray("service=lab") << QByteArray()
                                            << QStringList{"connect_timeout=10", "channel_binding=require"};
    QTest::newRow("a service on a socket") << QByteArray("service=desk") << QByteArray() << timeoutOnly;
    QTest::newRow("a service from the environment") << QByteArray("dbname=speeches") << QByteArray("PGSERVICE=prod") << all;
    QTest::newRow("the environment's own choice") << QByteArray("host=db.example.com") << QByteArray("PGSSLMODE=verify-ca")
                                                  << QStringList{"connect_timeout=10", "channel_binding=require"};
    QTest::newRow("TLS given up in one step") << QByteArray("host=localhost sslmode=disable") << QByteArray() << timeoutOnly;
}

void tst_ServerDataSource::networkConnectionsAreVerified()
{
    QFETCH(QByteArray, dataSource);
    QFETCH(QByteArray, environment);
    QFETCH(QStringList, defaults);
    const QByteArray name = environment.left(environment.indexOf('='));
    if (!environment.isEmpty())
        qputenv(name.constData(), environment.mid(name.size() + 1));
    QStringList given;
    for (const auto &[keyword, value] : PostgresConnectDefaults::forDataSource(dataSource))
        given.append(QString::fromUtf8(keyword + '=' + value));
    if (!environment.isEmpty())
        qunsetenv(name.constData());
    QCOMPARE(given, defaults);
}

// Two services are two servers: each is named (and its password kept) by where it leads.
void tst_ServerDataSource::servicesAreNamedByWhatTheyReach()
{
    for (const auto &[service, server] : {std::pair{"service=prod", "localhost:1/proddb as anna"},
                                          std::pair{"service=test", "localhost:2/testdb as anna"}}) {
        try {
            PostgresDatabase(QString::fromLatin1(service), nullptr);
            QFAIL("a server answered on a port nothing listens on");
        } catch (const EDatabaseError &error) {
            QVERIFY2(error.message().contains(QLatin1String(server)), qPrintable(error.message()));
        }
    }
}

TINLARK_TEST_MAIN(tst_ServerDataSource)
#include "tst_ServerDataSource.moc"
