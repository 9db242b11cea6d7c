#pragma once
// Every text the tool shows: its message boxes, its title bars and its window's captions, UTF-8.

namespace co2::text {

inline constexpr char kWindowCaption[] = "KT4819P红外二氧化碳传感器工具软件V14.11.13";
inline constexpr char kIconLabel[] = "CO2"; // drawn on the window icon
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

// The window's captions, tool tips and accessible names, frame by frame.

// "MODBUS设置"
inline constexpr char kModbusFrame[] = "MODBUS设置";
inline constexpr char kStationLabel[] = "设备地址";
inline constexpr char kFunctionLabel[] = "功 能 码";
inline constexpr char kStartLabel[] = "超始地址";
inline constexpr char kDataLengthLabel[] = "数据长度";

// "串口设置"
inline constexpr char kSerialFrame[] = "串口设置";
inline constexpr char kPortLabel[] = "串口号";
inline constexpr char kRateLabel[] = "波特率";
inline constexpr char kSaveSettingsButton[] = "保存设置";

// "观察窗"
inline constexpr char kObservationFrame[] = "观察窗";
inline constexpr char kConcentrationUnit[] = "二氧化碳浓度值";
inline constexpr char kPpmUnit[] = "ppm";
inline constexpr char kTemperatureUnit[] = "温     度";
inline constexpr char kHumidityUnit[] = "湿     度";
inline constexpr char kPressureUnit[] = "气     压";

// "运行状态指示"
inline constexpr char kStatusFrame[] = "运行状态指示";
inline constexpr char kLampTip[] = "数据采集通讯状态指示";
inline constexpr char kEventCounterTip[] = "误码率";
inline constexpr char kRequestCounterTip[] = "测试统计";

// "参数"
inline constexpr char kParametersFrame[] = "参数";
inline constexpr char kScalingRow[] = "量程缩放系数";
inline constexpr char kWriteButton[] = "写入";
inline constexpr char kScalingHint[] = "值范围为：0.2000-5.0000";
inline constexpr char kZeroRow[] = "零点校正";
inline constexpr char kSetButton[] = "设置";
inline constexpr char kZeroHint[] = "值范围为：1000-10000，默认为4000";
inline constexpr char kMinimumRow[] = "显示最小值";
inline constexpr char kMinimumHint[] = "值范围为：0-1000，默认为300";
inline constexpr char kReadButton[] = "读出";

// "设备地址修改操作"
inline constexpr char kAddressFrame[] = "设备地址修改操作";
inline constexpr char kAddressChangeCaption[] = "将地址       改为";
inline constexpr char kPresentAddressName[] = "将地址";
inline constexpr char kTargetAddressName[] = "改为";
inline constexpr char kAddressChangeCaptionBeforeGap[] = "将地址       ";
inline constexpr char kChangeAddressButton[] = "执行";
inline constexpr char kReadAddressButton[] = "读地址";
inline constexpr char kAddressHint[] = "地址值范围为：0-249";

// device information
inline constexpr char kDeviceInfoLabel[] = "设备信息";
inline constexpr char kReadDeviceInfoButton[] = "读设备信息";

// "数据查询操作"
inline constexpr char kQueryFrame[] = "数据查询操作";
inline constexpr char kIntervalLabel[] = "定时时长(ms)";
inline constexpr char kOnceButton[] = "单次";
inline constexpr char kCyclicButton[] = "循环";
inline constexpr char kStopButton[] = "停止";

// "二次开发命令观察窗口"
inline constexpr char kCommandFrame[] = "二次开发命令观察窗口";
inline constexpr char kSendLabel[] = "发送命令:";
inline constexpr char kReceiveLabel[] = "接收命令:";

// footer
inline constexpr char kFooter[] = "提示：本软件以MODBUS RTU协议（无校验，8位数据位，1位停止位）与传感器通讯。";

} // namespace co2::text
