#pragma once
// Each screen's placeholder art is written by its own writer in its own file, registered here
// with ARTGEN_WRITER, so a new screen adds a file and touches nothing else. main runs the
// registered writers after the built-in ones, in the order of their names, so the output stays
// the same from run to run.
#include <map>
#include <string>

namespace artgen {

using Writer = bool (*)(const std::string& outDir, const std::string& fontFile, std::string& error);

std::map<std::string, Writer>& RegisteredWriters();

struct WriterRegistration {
  WriterRegistration(const char* name, Writer writer) { RegisteredWriters().emplace(name, writer); }
};

}  // namespace artgen

#define ARTGEN_WRITER(name, function) \
  static const ::artgen::WriterRegistration artgen_writer_registration_##function { name, function }
