#pragma once
// What a judged exchange says in the window's terms: the request's name, the verdict's text, the
// CO2 reading and the decoded value.

#include "core/exchange_observer.h"
#include "core/operations.h"

#include <optional>
#include <string_view>

namespace co2 {

// "测量", "读参数", "写参数", "读地址", "改地址", "设备信息"; "请求" for any other kind (see
// operationOf); nothing for unasked bytes.
std::string_view requestName(const Exchange &exchange);
// "有效", "异常回复", "CRC错误", "回复不全", "多余字节", "地址或功能码不符", "字节数不符", "线路忙",
// "无回复"; "迟到回复" for unasked bytes.
std::string_view verdictText(Verdict verdict);

// Register 0 (the CO2 concentration in ppm) of a valid measurement reply to a read from register 0.
std::optional<int> co2Reading(const Exchange &exchange);

// The value of a valid reply as its kind's row decodes it: the ppm ("400"; registers from another
// start as "R1=10 R2=20"), the parameter read or written in its row's form ("1.0000"), the
// address; the device text as its raw bytes, for the caller's code page. An exception reply gives
// its code ("异常码 02"); others nothing.
DecodedValue decodedValue(const Exchange &exchange);

} // namespace co2
