// Test support: navigation databases written by the one writer into "database" of a fresh
// program folder made current.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "platform/testing/temp_folder.h"

class NavDBTest : public ::testing::Test {
protected:
    NavDBTest() { std::filesystem::create_directories(dir / "database"); }

    // Sorts the records and writes the template, the data file and every index of the schema.
    void writeDb(const SDBSchema& schema, std::vector<DBRecord> records, std::int32_t time = 1000) {
        ASSERT_TRUE(writeDatabase(dir / "database", schema, records, time)) << schema.name;
    }

public:
    // A record of the schema with the text fields set.
    static DBRecord recordWith(const SDBSchema& schema,
                               std::initializer_list<std::pair<const char*, std::string>> texts) {
        DBRecord r = newRecord(schema);
        for (const auto& [tag, text] : texts) setRecordText(schema, r, tag, text);
        return r;
    }
    static DBRecord airport(const std::string& key, const std::string& country = "", double lat = 0, double lon = 0) {
        const SDBSchema& s = airportSchema();
        DBRecord r = newRecord(s);
        setRecordText(s, r, "akey", key);
        setRecordText(s, r, "actr", country);
        setRecordDouble(s, r, "alat", lat);
        setRecordDouble(s, r, "alon", lon);
        return r;
    }
    // Types: 1 VOR, 8 NDB (bits of the "ntyp" field).
    static DBRecord navaid(const std::string& key, const std::string& id, const std::string& name, std::int32_t type,
                           double lat = 0, double lon = 0) {
        const SDBSchema& s = navaidSchema();
        DBRecord r = newRecord(s);
        setRecordText(s, r, "nkey", key);
        setRecordText(s, r, "naid", id);
        setRecordText(s, r, "nnam", name);
        setRecordInt(s, r, "ntyp", type);
        setRecordDouble(s, r, "nlat", lat);
        setRecordDouble(s, r, "nlon", lon);
        return r;
    }

protected:
    std::uintmax_t fileSize(const std::string& relative) const { return std::filesystem::file_size(dir / relative); }

    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
};
