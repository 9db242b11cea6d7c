#pragma once
// The texts the tool shows in its message boxes and its title bars, UTF-8. The captions of the
// window's controls sit with their positions in the window's layout table.

namespace co2::text {

inline constexpr char kWindowCaption[] = "KT4819P红外二氧化碳传感器工具软件V14.11.13";
// Carried by every box without a title of its own.
inline constexpr char kApplicationTitle[] = "红外二氧化碳传感器工具软件";
inline constexpr char kSystemInformationTitle[] = "系统信息";
inline constexpr char kSystemNoticeTitle[] = "系统提示";

// Serial link
inline constexpr char kSelectPort[] = "请选择端口";
inline constexpr char kPortInUse[] = "所选的串行端口已被其他设备所使用!";
inline constexpr char kSettingsNotSaved[] = "串口设置保存失败，无法写入设置文件!";
inline constexpr char kSettingsSaved[] = "串口设置保存成功";
inline constexpr char kPortNotOpen[] = "打开串口出错，请确定串口是否已被占用";

// Measurement fields; the device address message also refuses a parameter write or a device
// information request whose address cannot be formed.
inline constexpr char kBadStation[] = "你输入的设备地址格式有误!";
inline constexpr char kBadFunction[] = "你输入的功能码格式有误!";
inline constexpr char kBadDataLength[] = "你输入的数据长度格式有误!";
inline constexpr char kBadStart[] = "你输入的起始地址格式有误!";
inline constexpr char kDataLengthOutOfRange[] = "你输入的数据长度格式有误,正确的值应该为1-7!";

// Cyclic measurement interval: the text that is no number, and the number outside the range.
inline constexpr char kBadInterval[] = "你输入的定时时长格式有误，应该为数字，值范围为100-60000!";
inline constexpr char kIntervalOutOfRange[] = "你输入的定时时长格式有误，应该为数字，值范围为50-60000!";

// Parameters
inline constexpr char kBadParameterValue[] = "你输入的值有误!";

// Address change
inline constexpr char kBadPresentAddress[] = "你输入的原设备地址格式有误!";
inline constexpr char kBadTargetAddress[] = "你输入的目标设备地址格式有误!";
inline constexpr char kTargetAddressOutOfRange[] = "请指定正确的设备地址，正确值范围为1-249!";
inline constexpr char kPresentAddressOutOfRange[] = "你输入的原设备地址有误，正确值范围为0-255!";

} // namespace co2::text
