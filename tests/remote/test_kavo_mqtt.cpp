// kavo-mqtt end to end: a real mosquitto on 127.0.0.1 (a free port), the real
// panel (offscreen, stand-in ppdev device, through the end-to-end fixture) and
// the real bridge in the test's private session bus. The test watches the broker with the project's
// own client and the port through the stand-in's log.
#include "e2e/panel_run.h"
#include "free_port.h"
#include "platform/mosquitto/mosquitto_client.h"
#include "remote/bus_names.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <optional>
#include <utility>

#include <unistd.h>

namespace {

using platform::mqtt::MosquittoClient;

void stop(QProcess& p, bool kill = false) {
    if (p.state() == QProcess::NotRunning)
        return;
    kill ? p.kill() : p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
}

QString anHourAgo() {
    return QTime::currentTime().addSecs(-3600).toString("HH:mm:ss");
}

struct Message {
    QString topic;
    QByteArray payload;
};

} // namespace

class TestKavoMqtt : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString mosquittoPath;
    int port = 0;
    QProcess broker;
    std::optional<PanelRun> panel;
    QProcess bridge;
    QString bridgeErr;
    MosquittoClient watcher;
    QList<Message> seen;
    QString node = "kavo/test-node/"; // the bridge's topics that last() and send() use
    QString stable;                   // the device's id, as its configs give it

    platform::mqtt::Endpoint endpoint(const QString& id) const {
        platform::mqtt::Endpoint e;
        e.host = "127.0.0.1";
        e.port = port;
        e.clientId = id;
        return e;
    }

    void startBroker() {
        QFile conf(dir.filePath("mosquitto.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QString("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n")
                       .arg(port)
                       .toUtf8());
        conf.close();
        broker.setProcessChannelMode(QProcess::MergedChannels);
        broker.start(mosquittoPath, {"-c", conf.fileName()});
        QVERIFY(broker.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(watch(), 10000);
    }

    // (Re)connects the watcher and subscribes to everything the bridge says.
    bool watch() {
        if (watcher.isConnected())
            return true;
        QString whyNot;
        if (!watcher.connectTo(endpoint("kavo-test-watcher"), &whyNot))
            return false;
        if (!QTest::qWaitFor([&] { return watcher.isConnected(); }, 1000))
            return false;
        watcher.subscribe("kavo/#");
        watcher.subscribe("homeassistant/#");
        return true;
    }

    // A new run each time, with a port log of its own.
    void startPanel() {
        panel.emplace();
        panel->preload(KAVO_UNPLUGGED_SHIM);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QVERIFY(panel->start(env));
        QVERIFY(panel->waitUntil([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                remote::ServiceName);
        }));
    }

    QStringList bridgeArgs(const QString& nodeId) const {
        return {QString("--broker=mqtt://127.0.0.1:%1").arg(port), "--node-id=" + nodeId,
                "--config=" + dir.filePath("mqtt.conf")};
    }
    void startBridge(const QString& nodeId = "test-node") {
        bridgeErr.clear();
        bridge.start(KAVO_MQTT, bridgeArgs(nodeId));
        QVERIFY(bridge.waitForStarted());
    }

    QString errors() {
        bridgeErr += QString::fromUtf8(bridge.readAllStandardError());
        return bridgeErr;
    }

    QString bytesWritten() const { return panel->bytesWritten(); }

    // The last payload seen on a topic, or "-" for none.
    QByteArray lastAt(const QString& topic) const {
        for (qsizetype i = seen.size() - 1; i >= 0; --i)
            if (seen[i].topic == topic)
                return seen[i].payload;
        return "-";
    }
    QByteArray last(const QString& tail) const { return lastAt(node + tail); }
    qsizetype count(const QString& tail) const {
        return std::count_if(seen.cbegin(), seen.cend(),
                             [&](const Message& m) { return m.topic == node + tail; });
    }

    void send(const QString& tail, const QByteArray& payload, bool retain = false) {
        QVERIFY(watcher.publish(node + tail, payload, retain));
    }

    void callPanel(const QString& method, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(remote::ServiceName, remote::ObjectPath,
                                                           remote::Interface, method);
        call.setArguments(args);
        QCOMPARE(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);
    }

  private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run this test inside dbus-run-session (ctest does)");
        mosquittoPath = QStandardPaths::findExecutable("mosquitto", {"/usr/sbin", "/usr/bin"});
        if (mosquittoPath.isEmpty())
            QSKIP("mosquitto is not installed (scripts/setup.sh installs it)");
        QVERIFY(dir.isValid());
        port = freeLoopbackPort();
        QFile conf(dir.filePath("mqtt.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("# names as Home Assistant shows them\nchannel_1 = Desk lamp\n");
        conf.close();
        connect(&watcher, &MosquittoClient::message, this,
                [this](const QString& topic, const QByteArray& payload, bool) {
                    seen.append({topic, payload});
                });
        startBroker();
        startPanel();
        startBridge();
    }

    // Settings the bridge refuses before it connects anywhere.
    void refusedSettings_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("err");
        const QFile::Permissions mine = QFile::ReadOwner | QFile::WriteOwner;
        const QFile::Permissions shared = mine | QFile::ReadGroup | QFile::ReadOther;
        QTest::newRow("password on the command line")
            << QStringList{"--password=secret"} << QByteArray() << int(mine)
            << "a password is never taken from the command line";
        QTest::newRow("password in the broker's address")
            << QStringList{"--broker=mqtt://kavo:secret@127.0.0.1"} << QByteArray() << int(mine)
            << "a password is never taken from the broker's address";
        QTest::newRow("password in a file others can read")
            << QStringList{"--broker=mqtt://kavo@127.0.0.1"} << QByteArray("password = secret\n")
            << int(shared) << "holds a password and can be read by others";
        QTest::newRow("node id") << QStringList{"--node-id=a/b"} << QByteArray() << int(mine)
                                 << "the node id \"a/b\" may hold only letters, digits, _ and -";
        QTest::newRow("unknown key") << QStringList{} << QByteArray("colour = red\n") << int(mine)
                                     << "unknown key \"colour\"";
        QTest::newRow("unknown board") << QStringList{} << QByteArray("board = nowhere\n")
                                       << int(mine) << "unknown board \"nowhere\"";
        QTest::newRow("keep on a board that cannot tell")
            << QStringList{"--board=serial:/dev/ttyUSB9", "--broker=mqtt://kavo@127.0.0.1"}
            // (a key of its own, the owner's alone, beside the credentials' key)
            << QByteArray("standalone = yes\nstart_state = keep\ncert_file = refused.conf\n"
                          "key_file = refused.conf\n")
            << int(mine) << "start_state = keep needs a board that reports its relays";
        QTest::newRow("password from the service's credential, no user")
            << QStringList{} << QByteArray() << int(mine)
            << "a password is set but the broker's address names no user";
        QTest::newRow("client key from the service's credential, others may read it")
            << QStringList{"--broker=mqtts://kavo@127.0.0.1"}
            << QByteArray("cert_file = client.crt\n") << int(mine)
            << "credentials/mqtt.key can be read by others";
    }
    void refusedSettings() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, conf);
        QFETCH(int, mode);
        QFETCH(QString, err);
        QFile file(dir.filePath("refused.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(conf);
        file.close();
        QVERIFY(file.setPermissions(QFile::Permissions(mode)));
        // Each run finds systemd credentials, as the system service does, here
        // readable by others: a broker password, taken where the settings file
        // names none with no check of its mode, as systemd's copy is private;
        // a client key, which meets the key file's check.
        QVERIFY(QDir(dir.path()).mkpath("credentials"));
        for (const auto& [name, text] : {std::pair{"mqtt.password", "secret\n"},
                                         std::pair{"mqtt.key", "-----BEGIN PRIVATE KEY-----\n"}}) {
            QFile credential(dir.filePath("credentials/") + name);
            QVERIFY(credential.open(QIODevice::WriteOnly));
            credential.write(text);
            credential.close();
            QVERIFY(credential.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ReadGroup | QFile::ReadOther));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CREDENTIALS_DIRECTORY", dir.filePath("credentials"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(KAVO_MQTT, args << "--config=" + file.fileName());
        QVERIFY(p.waitForFinished(10000));
        const QString said = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(said.startsWith("kavo-mqtt: ") && said.contains(err), qPrintable(said));
        QCOMPARE(said.count('\n'), 1);
        QCOMPARE(p.exitCode(), 2);
    }

    void discoveryAvailabilityAndStates() {
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 20000);
        for (int n = 1; n <= 4; ++n)
            QTRY_COMPARE(last(QString("channel/%1/state").arg(n)), QByteArray("OFF"));
        QTRY_COMPARE(last("board/problem"), QByteArray("OFF"));

        // By "component/object"; the device's id is the topic's middle level.
        const QRegularExpression shape("^homeassistant/(switch|binary_sensor|text|button)/"
                                       "kavo_([a-z0-9_]+)/([a-z0-9_]+)/config$");
        QMap<QString, QJsonObject> configs;
        QTRY_VERIFY(([&] {
            for (const Message& m : seen) {
                const QRegularExpressionMatch match = shape.match(m.topic);
                if (match.hasMatch() && !m.payload.isEmpty()) {
                    stable = match.captured(2);
                    configs.insert(match.captured(1) + '/' + match.captured(3),
                                   QJsonDocument::fromJson(m.payload).object());
                }
            }
            return configs.size() == 15;
        }()));
        const QString device = "KAVO relay panel on " + QSysInfo::machineHostName();
        for (auto it = configs.cbegin(); it != configs.cend(); ++it) {
            const QJsonObject& c = it.value();
            const QString component = it.key().section('/', 0, 0);
            const QString object = it.key().section('/', 1, 1);
            QCOMPARE(c["unique_id"].toString(), "kavo_" + stable + "_" + object);
            QCOMPARE(c["default_entity_id"].toString(), component + ".kavo_test-node_" + object);
            QCOMPARE(c["origin"]["name"].toString(), QString("kavo-mqtt"));
            QCOMPARE(c["device"]["identifiers"][0].toString(), "kavo_" + stable);
            QCOMPARE(c["device"]["name"].toString(), device);
            QCOMPARE(c["device"]["model"].toString(),
                     QString("KAVO relay panel, four channels, parallel port board"));
            QCOMPARE(c["device"]["sw_version"].toString(), QString(KAVO_VERSION));
            QCOMPARE(c["availability"][0]["topic"].toString(), node + "availability");
        }
        const QJsonObject lamp = configs["switch/channel1"];
        QCOMPARE(lamp["name"].toString(), QString("Desk lamp"));
        QCOMPARE(lamp["command_topic"].toString(), node + "channel/1/set");
        QCOMPARE(lamp["state_topic"].toString(), node + "channel/1/state");
        QCOMPARE(configs["switch/channel2"]["name"].toString(), QString("Channel 2"));
        const QJsonObject board = configs["binary_sensor/board"];
        QCOMPARE(board["device_class"].toString(), QString("problem"));
        QCOMPARE(board["state_topic"].toString(), node + "board/problem");
        const QJsonObject timer = configs["text/timer3"];
        QCOMPARE(timer["command_topic"].toString(), node + "channel/3/arm");
        QCOMPARE(timer["state_topic"].toString(), node + "channel/3/row");
        const QJsonObject pulse = configs["button/pulse1"];
        QCOMPARE(pulse["command_topic"].toString(), node + "channel/1/pulse");
        const QJsonObject allOff = configs["button/all_off"];
        QCOMPARE(allOff["command_topic"].toString(), node + "all/set");
        QCOMPARE(allOff["payload_press"].toString(), QString("OFF"));
        const QRegularExpression pattern(timer["pattern"].toString());
        QVERIFY(pattern.match("23:59:59").hasMatch() && pattern.match("").hasMatch());
        QVERIFY(!pattern.match("24:00:00").hasMatch() && !pattern.match("6:00:00").hasMatch());

        // Home Assistant coming back asks for everything again.
        seen.clear();
        QVERIFY(watcher.publish("homeassistant/status", "online", false));
        QTRY_COMPARE(std::count_if(seen.cbegin(), seen.cend(),
                                   [](const Message& m) {
                                       return m.topic.endsWith("/config") && !m.payload.isEmpty();
                                   }),
                     15);
    }

    // One bridge a device on a machine, whatever its node id.
    void aSecondBridgeForTheDeviceIsRefused() {
        if (!QFileInfo(QStringLiteral("/run/lock")).isWritable())
            QSKIP("/run/lock is not writable here, so the bridges' lock cannot be taken");
        QProcess second;
        second.start(KAVO_MQTT, bridgeArgs("another-node"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(said.contains(QString("another bridge speaks for this device already: in use by "
                                       "another program (kavo-mqtt, pid %1)")
                                   .arg(bridge.processId())),
                 qPrintable(said));
    }

    // Across machines, best effort: a node id whose owner record names
    // another device is refused while that device's bridge is online, and
    // free once its will has said offline.
    void aNodeIdOnlineElsewhereIsRefused() {
        QVERIFY(watcher.publish("kavo/taken/owner", R"({"device":"elsewhere"})", true));
        QVERIFY(watcher.publish("kavo/taken/availability", "online", true));
        QStringList args = bridgeArgs("taken") << "--board=serial:/dev/ttyUSB8";
        QProcess other;
        other.start(KAVO_MQTT, args);
        QVERIFY(other.waitForFinished(15000));
        QCOMPARE(other.exitCode(), 1);
        const QString said = QString::fromUtf8(other.readAllStandardError());
        QVERIFY2(said.contains("the node id taken is taken: a bridge for another device "
                               "(elsewhere) is online under it"),
                 qPrintable(said));

        QVERIFY(watcher.publish("kavo/taken/availability", "offline", true));
        QTRY_COMPARE(lastAt("kavo/taken/availability"), QByteArray("offline"));
        other.start(KAVO_MQTT, args);
        QTRY_VERIFY_WITH_TIMEOUT(
            QJsonDocument::fromJson(lastAt("kavo/taken/owner"))["device"].toString() != "elsewhere",
            20000);
        stop(other);
        QCOMPARE(other.exitCode(), 0);
        QProcess clear;
        clear.start(KAVO_MQTT, QStringList(args) << "--unpublish");
        QVERIFY(clear.waitForFinished(20000));
        QTRY_COMPARE(lastAt("kavo/taken/owner"), QByteArray());
    }

    // The device hangs on the machine, not the node id: configs an older
    // version left under its node id, and ones this version no longer
    // announces, are cleared; a renamed node updates the same device; and
    // --unpublish leaves nothing of the node on the broker.
    void theDeviceOutlivesARename() {
        const QString config = "homeassistant/switch/kavo_" + stable + "/channel1/config";
        const QString legacy = "homeassistant/switch/renamed_channel1/config";
        const QString dropped = "homeassistant/switch/kavo_" + stable + "/channel9/config";
        stop(bridge);
        QVERIFY(watcher.publish(legacy, "{}", true));
        QVERIFY(watcher.publish(dropped, "{}", true));
        QTRY_COMPARE(lastAt(dropped), QByteArray("{}"));
        startBridge("renamed");
        QTRY_COMPARE(lastAt(legacy), QByteArray());
        QTRY_COMPARE(lastAt(dropped), QByteArray());
        QTRY_VERIFY(QJsonDocument::fromJson(lastAt(config))["state_topic"].toString() ==
                    "kavo/renamed/channel/1/state");
        stop(bridge);

        QProcess clear;
        clear.start(KAVO_MQTT, bridgeArgs("renamed") << "--unpublish");
        QVERIFY(clear.waitForFinished(20000));
        QCOMPARE(clear.exitCode(), 0);
        QTRY_COMPARE(lastAt(config), QByteArray());
        QTRY_COMPARE(lastAt("kavo/renamed/availability"), QByteArray());
        QTRY_COMPARE(lastAt("kavo/renamed/channel/1/state"), QByteArray());

        startBridge();
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 20000);
    }

    // Every command runs through the panel; a refusal changes nothing and
    // the state goes out again; changes made elsewhere are published too.
    void commandsRunThroughThePanel() {
        QCOMPARE(bytesWritten(), QString("00"));
        send("channel/1/set", "ON");
        QTRY_COMPARE(last("channel/1/state"), QByteArray("ON"));
        QTRY_COMPARE(bytesWritten(), QString("00 01"));

        const qsizetype before = count("channel/1/state");
        send("channel/1/set", "ON"); // already on: refused
        QTRY_COMPARE(count("channel/1/state"), before + 1);
        QCOMPARE(last("channel/1/state"), QByteArray("ON"));
        QTRY_VERIFY(errors().contains("the panel refused kavo/test-node/channel/1/set: Channel 1 "
                                      "is already on."));

        send("all/set", "ON");
        QTRY_COMPARE(bytesWritten(), QString("00 01 0f"));
        for (int n = 1; n <= 4; ++n)
            QTRY_COMPARE(last(QString("channel/%1/state").arg(n)), QByteArray("ON"));
        send("all/set", "OFF");
        QTRY_COMPARE(bytesWritten(), QString("00 01 0f 00"));
        QTRY_COMPARE(last("channel/4/state"), QByteArray("OFF"));

        callPanel("SwitchOn", {3}); // as kavo-ctl does
        QTRY_COMPARE(last("channel/3/state"), QByteArray("ON"));
        QTRY_COMPARE(bytesWritten(), QString("00 01 0f 00 04"));

        const QByteArray past = anHourAgo().toLatin1();
        send("channel/2/arm", past);
        QTRY_COMPARE(last("channel/2/armed"), past);
        send("channel/2/arm", "25:00:00"); // the row refuses it: still armed for `past`
        QTRY_VERIFY(errors().contains("the panel refused kavo/test-node/channel/2/arm"));
        QCOMPARE(last("channel/2/armed"), past);
        send("channel/2/arm", "");
        QTRY_COMPARE(last("channel/2/armed"), QByteArray());
        QTRY_COMPARE(last("channel/2/row"), QByteArray(R"({"armed":""})"));
        send("channel/4/arm", "25:00:00"); // refused by an idle row: nothing armed
        QTRY_VERIFY(
            errors().contains("the panel refused kavo/test-node/channel/4/arm: \"25:00:00\""));
        QCOMPARE(bytesWritten(), QString("00 01 0f 00 04"));
    }

    void badPayloadsChangeNothing() {
        const QString bytes = bytesWritten();
        send("channel/2/set", "on");
        send("channel/2/set", "TOGGLE"); // same topic within the minute: no second line
        send("all/set", QByteArray(65, 'O'));
        send("channel/5/set", "ON");
        send("channel/1/arm", "6:00:00");
        QTRY_VERIFY(errors().contains("ignored \"6:00:00\" on kavo/test-node/channel/1/arm"));
        QTRY_VERIFY(errors().contains("ignored 65 bytes on kavo/test-node/all/set"));
        QTRY_VERIFY(errors().contains("ignored \"ON\" on kavo/test-node/channel/5/set"));
        QTRY_VERIFY(errors().contains("ignored \"on\" on kavo/test-node/channel/2/set: it takes "
                                      "ON or OFF"));
        QCOMPARE(errors().count("kavo/test-node/channel/2/set"), 1);
        QCOMPARE(bytesWritten(), bytes);
        QCOMPARE(last("channel/2/state"), QByteArray("OFF"));
    }

    // Stopped, the bridge says offline itself; started again, it finds a
    // command left retained on the broker and does not carry it out.
    void aRetainedCommandIsNeverReplayed() {
        stop(bridge);
        QCOMPARE(bridge.exitStatus(), QProcess::NormalExit);
        QCOMPARE(bridge.exitCode(), 0);
        QTRY_COMPARE(last("availability"), QByteArray("offline"));
        send("channel/2/set", "ON", true);
        const QString bytes = bytesWritten();
        startBridge();
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 20000);
        QTRY_VERIFY(
            errors().contains("ignored a retained command on kavo/test-node/channel/2/set"));
        QCOMPARE(bytesWritten(), bytes);
        send("channel/2/set", "", true); // clears it from the broker's store
    }

    void thePanelQuitsAndComesBack() {
        panel->stop();
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("offline"), 20000);
        send("channel/1/set", "OFF");
        QTRY_VERIFY(errors().contains("no panel is running"));
        startPanel();
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 20000);
        QTRY_COMPARE(last("channel/3/state"), QByteArray("OFF")); // a new panel starts all off
        send("channel/2/set", "ON");
        QTRY_COMPARE(bytesWritten(), QString("00 02"));
    }

    // Without persistence the restarted broker knows nothing: the bridge
    // connects again by itself and says everything again.
    void theBrokerIsKilledAndRestarted() {
        stop(broker, true);
        QTRY_VERIFY(!watcher.isConnected());
        seen.clear();
        startBroker();
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 40000);
        QTRY_COMPARE(last("channel/2/state"), QByteArray("ON"));
        QTRY_COMPARE(std::count_if(seen.cbegin(), seen.cend(),
                                   [](const Message& m) {
                                       return m.topic.endsWith("/config") && !m.payload.isEmpty();
                                   }),
                     15);
        send("channel/2/set", "OFF"); // and listens again
        QTRY_COMPARE(bytesWritten(), QString("00 02 00"));
    }

    void aKilledBridgeLeavesItsWill() {
        stop(bridge, true);
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("offline"), 20000);
    }

    // Standalone, the bridge drives the board itself with no panel, display
    // or session bus: all off at start, the panel's refusals, a row firing at
    // its second, a pulse; a panel started for that board is refused it;
    // stopped, it leaves the outputs as they are but for a pulse's OFF.
    void standaloneDrivesTheBoardItself() {
        panel.reset(); // the board is the standalone bridge's alone now
        node = "kavo/solo/";
        QTemporaryDir boardDir;
        QProcessEnvironment noDesktop = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            noDesktop.remove(name);
        noDesktop.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + boardDir.filePath("no-bus"));
        PanelRun solo, refused;
        for (PanelRun* run : {&solo, &refused})
            run->setVariable("PPDEV_SHIM_BACKING_FILE", boardDir.filePath("parport0"));
        solo.setProgram(KAVO_MQTT);
        QVERIFY(solo.start(noDesktop,
                           {QString("--broker=mqtt://127.0.0.1:%1").arg(port), "--node-id=solo",
                            "--standalone", "--config=" + dir.filePath("mqtt.conf")},
                           QProcess::SeparateChannels));
        QString said;
        const auto soloSaid = [&] {
            said += QString::fromUtf8(solo.process().readAllStandardError());
            return said;
        };
        QTRY_COMPARE_WITH_TIMEOUT(last("availability"), QByteArray("online"), 20000);
        QTRY_COMPARE(solo.bytesWritten(), QString("00"));

        send("channel/1/set", "ON");
        QTRY_COMPARE(last("channel/1/state"), QByteArray("ON"));
        send("channel/1/set", "ON");
        QTRY_VERIFY(soloSaid().contains(
            "the panel refused kavo/solo/channel/1/set: Channel 1 is already on."));
        const QByteArray soon = QTime::currentTime().addSecs(2).toString("HH:mm:ss").toLatin1();
        send("channel/2/arm", soon);
        QTRY_COMPARE(last("channel/2/armed"), soon);
        QTRY_COMPARE_WITH_TIMEOUT(solo.bytesWritten(), QString("00 01 03"), 5000);
        QTRY_COMPARE(last("channel/2/state"), QByteArray("ON"));
        QTRY_COMPARE(last("channel/2/armed"), QByteArray());
        send("channel/3/pulse", "200ms");
        QTRY_COMPARE(solo.bytesWritten(), QString("00 01 03 07 03"));
        QTRY_COMPARE(last("channel/3/state"), QByteArray("OFF"));

        QProcessEnvironment offscreen = noDesktop;
        offscreen.insert("QT_QPA_PLATFORM", "offscreen");
        QVERIFY(refused.start(offscreen, {}, QProcess::SeparateChannels));
        const QString inUse = QString("in use by another program (kavo-mqtt, pid %1)")
                                  .arg(solo.process().processId());
        QString refusedSaid;
        QVERIFY2(refused.waitUntil([&] {
            refusedSaid += QString::fromUtf8(refused.process().readAllStandardError());
            return refusedSaid.contains(inUse);
        }),
                 qPrintable(refusedSaid));
        refused.stop();

        send("channel/4/pulse", "1h");
        QTRY_COMPARE(solo.bytesWritten(), QString("00 01 03 07 03 0b"));
        solo.stop(); // a pulse in flight has its OFF written, as the last write
        QCOMPARE(solo.process().exitCode(), 0);
        QTRY_COMPARE(last("availability"), QByteArray("offline"));
        QCOMPARE(solo.bytesWritten(), QString("00 01 03 07 03 0b 03"));
        QCOMPARE(last("channel/4/state"), QByteArray("OFF"));
        QVERIFY2(!soloSaid().contains("did not answer"), qPrintable(said));
    }

    void cleanupTestCase() {
        stop(bridge);
        panel.reset();
        watcher.disconnectCleanly();
        stop(broker);
    }
};

QTEST_GUILESS_MAIN(TestKavoMqtt)
#include "test_kavo_mqtt.moc"
