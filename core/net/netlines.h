// The records the hooks receive for the text lines of the server connection. Every pointer in a record is valid only while
// its event is dispatched; a hook copies what it keeps.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/net/netcodec.h"
#include "core/net/network.h"

constexpr int kMaxLineParams = 16;

struct SNetLine {
    SNetAddress server;
    SNetAddress sender;  // the '<' token, else the server
    char* nick;          // the '=' token, or null
    char* channel;       // the '>' token when it begins with '#', or null
    SPosition* position; // the '@' token decoded, or null
    NetworkStamp receivedAt;
    int reserved;
    char* text;
    char* command;
    int paramCount;
    char* params[kMaxLineParams];
};

struct SNetNewObject {
    std::uint32_t classTag;
    std::uint32_t objectId;
    std::uint32_t requestId;  // 0 when absent
    SNetAddress owner;
    char nick[20];
    int valueCount;
    SNetValue* values;
};

struct SNetObjectChange {
    std::uint32_t objectId;
    int valueCount;
    SNetValue* values;
    SNetAddress sender;  // whoever sent the change; only an object's owner may make one
};

struct SNetDeleteObject {
    std::uint32_t objectId;
    SNetAddress sender;
};

struct SNetChatLine {
    SNetLine* line;
    char* text;
};

struct SNetQueryResult {
    std::uint32_t queryId;
    int row;    // -1 in the end record
    int total;  // -1 in a row record
    int reserved;
    SNetAddress node;
    int valueCount;
    SNetValue* values;
};

struct SNetMotdLine {
    int line;
    int count;
    char* text;
    std::uint32_t id;
};

struct SNetAdminNotice {
    SNetAddress node;
    bool isAdmin;
    char* nick;
    char* text;
};

struct SNetError {
    char* command;
    int paramCount;
    char* params[kMaxLineParams];
};

constexpr int kMaxBatchValues = 100;
constexpr int kBatchTextSize = 4096;
constexpr int kMaxQueryTags = 16;
