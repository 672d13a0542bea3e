// The multiplayer client: the Internet connection (UDP socket, master configuration, server
// table and its pings) and the server connection (TCP, logon, lines). Everything runs on the
// main thread and nothing blocks; the program steps it through `service` every frame.
// All of the client's state is class-wide: one copy whatever the number of objects.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/math/position.h"
#include "core/net/netcodec.h"
#include "core/terrain/networkclock.h"

struct SNetServer {
    char name[64];
    char host[64];
    int state;  // -2 host not found, 0 not looked up, 1 looking up, 2 pinged, 3 answering
    std::uint32_t ip;
    std::uint16_t tcpPort;
    std::uint16_t udpPort;
    int players;
    int reported2;
    int network;  // index of the "serverNet" entry before it
    float pingTime;  // -1 while no reply is held
    NetworkStamp lastReply;
    NetworkStamp lastPing;
    float pingInterval;
};

// The client's events, by number (the hooks' masks are sums of them).
enum : int {
    kNetEventConfig = 1,
    kNetEventInternetEnded = 2,
    kNetEventLoggedOn = 4,
    kNetEventServerEnded = 8,
    kNetEventUdp = 16,
    kNetEventLine = 32,
    kNetEventNewObject = 64,
    kNetEventObjectChange = 128,
    kNetEventDeleteObject = 256,
    kNetEventChat = 512,
    kNetEventQueryResult = 4096,
    kNetEventMotd = 8192,
    kNetEventMessage = 16384,
    kNetEventAdmin = 65536,
    kNetEventError = 131072,
};

using NetEventCallback = int (*)(int event, void* userData, void* eventData);

struct SNetHook {
    int mask;
    NetEventCallback callback;
    void* userData;
    bool removed;
};

struct SNetPacket {
    int length;  // payload bytes
    int tag;     // first character most significant
    std::uint8_t payload[4096];
};

struct SNetUdpEvent {
    SNetAddress from;
    SNetAddress node;  // the node the packet names, else the sender
    NetworkStamp receivedAt;
    const SNetPacket* packet;
};

// The limits of the client's tables.
constexpr int kMaxMasterUrls = 5;
constexpr int kMaxServerNets = 20;
constexpr int kMaxServers = 50;
constexpr int kMaxNetHooks = 10;
constexpr int kMaxUdpSend = 512;
constexpr int kMaxUdpReceive = 1024;
constexpr int kNetReceiveBufferSize = 4096;

struct SNetLine;

class CNetwork {
public:
    CNetwork();
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;
    virtual ~CNetwork();
    virtual void init();
    virtual void shutdown();
    virtual void handleConfigLine(const char* key, const char* value);
    virtual void service();

    // ---- the Internet connection ----
    static void addMasterUrl(const char* address);
    static void connectToInternet();
    static void disconnectFromInternet();
    static int getInternetStatus(char* buffer);
    static int getServerStatus(char* buffer);
    static int getServerCount();
    static SNetServer* getServerList(int index);
    // Reads a downloaded configuration: the tables emptied, then each "key: value" line
    // given to the network object's handleConfigLine.
    static void parseMasterConfig(const char* text, std::size_t length);

    // ---- the server connection ----
    static void connectToServer(int index);
    static void logOffServer();
    static void dropServerConnection();
    static int getCurrentServerIndex();
    static SNetAddress getNodeAddress();
    static SNetAddress getUdpAddress();
    static void getNodeIdText(char* buffer);  // at least 9 characters

    // ---- the user ----
    static char* getNick();
    static void setNick(const char* text);

    // ---- events and messages ----
    static void addEventHook(int mask, NetEventCallback callback, void* userData);
    static void removeEventHook(NetEventCallback callback, void* userData);
    static void fireEvent(int event, void* eventData);
    static void netMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void sendUdpPacket(const SNetAddress& to, int tag, const void* payload, int length);

    // ---- the lines sent (nothing goes out while the TCP socket is closed) ----
    // Sends a line formatted by the network formatter and LF: the count sent, 0 for an
    // empty line, -1 on a formatting error (which drops the connection) or a closed socket.
    static int sendLine(const char* format, ...);
    static bool joinChannel(const char* name);
    static void partChannel(const char* name);
    static void sendPrivateChat(const SNetAddress& node, const char* text);
    static void sendChannelChat(const char* destination, const char* text);
    static void requestMotd();
    // An object's values go out in OBJVAL lines after NEWOBJ or OBJCHG, closed by "end".
    static void sendNewObject(std::uint32_t classTag, std::uint32_t requestId);
    static void sendObjectChange(std::uint32_t objectId);
    static int addObjectValue(std::uint32_t tag, const char* format, ...);
    static int addObjectText(std::uint32_t tag, const char* text);
    static int addObjectInt(std::uint32_t tag, int value);
    static int addObjectPosition(std::uint32_t tag, const SPosition& position);
    static int addObjectVector(std::uint32_t tag, double x, double y, double z);
    static int addObjectAngles(std::uint32_t tag, double a0, double a1, double a2);
    static void endObjectValues();
    static void sendDeleteObject(std::uint32_t objectId);
    // The next QUERY: its columns ('addr' always first) and conditions.
    static void resetQuery();
    static int addQueryTag(std::uint32_t tag);
    static int addQueryCondition(const char* text);
    static void sendQuery(std::uint32_t queryId, int firstRow, int rowCount);

    // The pass code of the logon.
    static std::uint32_t passCode(const SNetAddress& node, std::uint32_t challenge, const char* nick);

    // Every class-wide item back to its state at program start (tests).
    static void resetState();

protected:
    static void internetStep();
    static void pingPass();
    static void receiveUdp();
    static void receiveTcp();
    static void logonStep();
    static void completeLogout();
    // A line of that length in the receive buffer, then the CR or LF that ended it and fifteen
    // more readable bytes, and the time its read arrived. The CR or LF becomes its terminator.
    static void handleLine(char* line, int length, NetworkStamp receivedAt);
    // The line at the start of the held bytes, handled in the same pass that finds its end,
    // when it is plain: its end among them and no escape or zero before it. The bytes it
    // took with its end, else 0 with nothing done. Fifteen bytes past the held ones are read.
    static int handleHeldLine(char* start, int held, NetworkStamp receivedAt);
    static void dispatchLine(SNetLine& line);  // a read line's hooks and command
    static void handleAuth(int count, char** params);
    static void handleUsrUdp(int count, char** params);
    static void sendPing(SNetServer& server);
    static void sendPassPacket();
    static void failInternet(const char* status);
    static void closeUdp();
    static void endConnections();
};

// The program's network object: the one through which the client's virtual operations are
// called. A `CNetwork` takes it while it is null; `CZylNetwork` takes it unconditionally.
extern CNetwork* networkObject;

// The program's client: it adds the built-in master address to the base, announces the
// user's vehicle and keeps it up to date, makes the vehicles other pilots announce, and
// downloads METARs for the weather. Its state is class-wide, as the base's is.
class CZylNetwork : public CNetwork {
public:
    CZylNetwork();
    ~CZylNetwork() override;
    void init() override;
    void shutdown() override;
    void handleConfigLine(const char* key, const char* value) override;
    void service() override;
    // The voice channel of a radio frequency: 122.8 MHz is "#VHF122.800". At least 16 bytes.
    static void formatVoiceChannel(double mhz, char* buffer, std::size_t size);

    // The situation takes the user's vehicle out of the world (a change of vehicle): its
    // object is withdrawn and the next service announces the new one.
    static void userVehicleChanged(std::uint32_t oldNetworkId);
    // A vehicle made for another pilot left the world.
    static void remoteVehicleRemoved(std::uint32_t networkId);
    // The pilot's name and address of a vehicle made for another pilot; false for any other id.
    static bool remoteVehicleOwner(std::uint32_t networkId, SNetAddress* owner, char* pilotName /* 20 */);
    static int remoteVehicleCount();

    static bool isMetarAvailable();
    static void startMetarDownload();
    static void cancelMetarDownload();
    // Copies the status text (256 characters) when given a buffer; returns the state: 0 idle,
    // 1 downloading, 2 completed, -1 cancelled, -2 failed or not available.
    static int getMetarStatus(char* buffer);
    static bool getAutoMetar();
    static void setAutoMetar(bool on);
    static int getMetarInterval();  // minutes
    static void setMetarInterval(int minutes);
    static float secondsToNextMetar();

    // Every class-wide item of the program's client back to its start (tests).
    static void resetZylState();

protected:
    static int onNetEvent(int event, void* userData, void* eventData);
    static void requestPrimaryObject();
    static void sendStateUpdate();
    static void pollMetarDownload();
    static void tryNextMetarServer();
};
extern CZylNetwork* zylNetwork;

// The host (and port) of the built-in master-configuration address, the setting masterHost.
extern char masterHost[128];
constexpr const char* kMasterConfigPath = "zyl2-pc-english-backend.txt";

// The METAR file a download writes and the weather reads.
constexpr const char* kMetarDownloadFile = "metar_dl.tmp";
constexpr int kMaxMetarUrls = 4;
constexpr int kMaxRemoteVehicles = 100;
// The address with every "%z" or "%Z" replaced by the two digits of the hour of the UTC time
// 45 minutes before `utcSeconds` (seconds since 1970). False when the result does not fit.
bool expandMetarAddress(const char* address, long long utcSeconds, char* out, int size);

// The start-up and shut-down steps: the client is made and initialised, shut down and deleted.
void startNetworkClient();
void stopNetworkClient();
