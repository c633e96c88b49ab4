#pragma once
// The updater's command-line reader: switches into a servicing request, its validation rules
// and the usage text.

#include "inst/inst_types.h"

#include <string>
#include <vector>

namespace orv::updater {

/// Splits "/name=value" or "-name=value"; false for an argument that is empty, starts with
/// neither "/" nor "-", or has an empty name. The name comes back lower-cased.
bool SplitSwitch(const std::string& Argument, std::string& Name, std::string& Value);
bool SetServicingMode(inst::TOrvupdateRequest& Request, inst::TOrvupdateMode Mode);
bool ParseCaller(const std::string& Value, inst::TOrvupdateCaller& Caller);
/// A whole number 1..2147483647 (decimal, or hexadecimal after "$" or "0x").
bool ParseParentPid(const std::string& Value, uint32_t& Pid);
/// Value made absolute against the current folder; empty stays empty.
std::string ExpandPathValue(const std::string& Value);
bool ValidateRequest(inst::TOrvupdateRequest& Request, bool HadArguments);
/// Resets the request, reads Arguments in order, stops at the first refused one, validates.
/// False means refused, with ValidationError set; the fields read before stay.
bool ParseArguments(const std::vector<std::string>& Arguments, inst::TOrvupdateRequest& Request);
/// Five lines joined by CR LF.
std::string UsageText();

/// What a command line asks of the updater besides servicing.
enum class TUpdaterInfoRequest { uirNone, uirHelp, uirVersion };
/// uirHelp when an argument asks for the usage ("--help", "-h", "-?", "/?", "/h", "/help"),
/// else uirVersion when one asks for the version ("--version", "/version"), else uirNone.
TUpdaterInfoRequest InfoRequest(const std::vector<std::string>& Arguments);

} // namespace orv::updater
