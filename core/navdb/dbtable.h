// The hand-made table of navigation records that navdbgen turns into database files: a
// record a line, the database name, then tag=value pairs of its template's tags split by ';'.
// Latitudes and longitudes take degrees-minutes-seconds with the hemisphere letter last;
// runways give their centre (@lat, @lon), elevation (@elv), true heading (bthd) and length
// (rlen), and their thresholds are put half the length either side.
#pragma once
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"

// Records by database name. False with a message naming the line on the first fault.
bool readNavTable(std::istream& in, std::map<std::string, std::vector<DBRecord>>& records, std::string& error);
// Sorts each database by its master key and writes every database into the folder with one
// time; refuses a key that begins another of its database.
bool writeNavTables(const std::string& folder, std::map<std::string, std::vector<DBRecord>>& records, std::int32_t time,
                    std::string& error);
