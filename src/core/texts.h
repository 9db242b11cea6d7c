#pragma once
// Every text the tool shows: its message boxes, its title bars, its windows' captions and its
// session log's, UTF-8. The bundled font is cut from this file alone.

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

// The port tools, opened from the observation window's menu. %1, %2… stand for the values filled in.
inline constexpr char kPortMapEntry[] = "端口映射…";
inline constexpr char kSensorFinderEntry[] = "查找传感器…";
inline constexpr char kBusSurveyEntry[] = "总线巡检…";
inline constexpr char kCloseButton[] = "关闭";

// "端口映射", and the port map as `co2tool --ports` prints it
inline constexpr char kPortMapTitle[] = "端口映射";
inline constexpr char kDeviceColumn[] = "设备";
inline constexpr char kMappedColumn[] = "映射为";
inline constexpr char kStableNameColumn[] = "固定名称";
inline constexpr char kUsbColumn[] = "USB 厂商:产品";
inline constexpr char kSerialNumberColumn[] = "序列号";
inline constexpr char kDescriptionColumn[] = "描述";
inline constexpr char kMapToLabel[] = "把所选设备映射为";
inline constexpr char kMapButton[] = "映射";
inline constexpr char kUnmapButton[] = "删除映射";
inline constexpr char kNoMapNeeded[] = "Windows 的串口名称由系统给出，无需映射。";
inline constexpr char kNotMapped[] = "未映射";
inline constexpr char kNoSerialDevices[] = "未发现串口设备";
inline constexpr char kDeviceAbsent[] = "（设备不存在）";
// A link and its target, a device and the COMn it is opened as.
inline constexpr char kLeadsTo[] = "%1 → %2";
inline constexpr char kEntryNotALink[] = "（不是链接）";
inline constexpr char kLinkLoop[] = "（链接循环）";
inline constexpr char kLinkRefused[] = "（无权打开）";
inline constexpr char kLinkReaches[] = "（%1）";
inline constexpr char kStableNameLine[] = "  固定名称：%1";
inline constexpr char kUsbLine[] = "  USB：%1";
inline constexpr char kSerialNumberPart[] = "，序列号 %1";
inline constexpr char kDescriptionLine[] = "  描述：%1";
inline constexpr char kManufacturerPart[] = "（%1）";
inline constexpr char kRefusedLine[] = "  无权打开（所属组 %1）";
inline constexpr char kFreePortsLine[] = "可映射的空闲端口：%1";
inline constexpr char kNoFreePorts[] = "无";
inline constexpr char kCannotCreateFolder[] = "无法创建文件夹 %1。";
inline constexpr char kNotALinkKept[] = "%1 不是链接，未替换它。";
inline constexpr char kCannotLink[] = "无法创建链接 %1 → %2：%3。";
inline constexpr char kNotALink[] = "%1 不是链接。";
inline constexpr char kCannotRemove[] = "无法删除 %1：%2。";
// A device the system refuses this user: %1 the device, %2 the group that owns it, %3 the user.
inline constexpr char kGroupPermissionHint[]
    = "无权打开 %1：该设备属于 %2 组。请执行 sudo usermod -aG %2 %3 把用户加入该组，然后注销并重新登录后生效。";
inline constexpr char kRootPermissionHint[] = "无权打开 %1：该设备只允许 root 使用。请让管理员用 udev 规则把它交给 "
                                              "dialout 组，再执行 sudo usermod -aG dialout %3，然后注销并重新登录。";

// "查找传感器"
inline constexpr char kSensorFinderTitle[] = "查找传感器";
inline constexpr char kFinderPort[] = "串口：COM%1（%2）";
inline constexpr char kRateSeparator[] = "、";
inline constexpr char kOtherRates[] = "同时尝试 %1 波特";
inline constexpr char kAddressRangeLabel[] = "地址范围";
inline constexpr char kAddressRangeTo[] = "至";
// %1 the rates, %2 and %3 the address range, %4 and %5 the shortest and longest time out per try,
// %6 the number of tries, %7 the worst case in seconds.
inline constexpr char kFinderPlan[]
    = "先以 %1 波特各读一次地址（发往地址 250，任何地址的传感器都会应答）；都无应答时再在每个波特率下向地址 %2 至 %3 "
      "逐个发送测量查询。每次尝试最多等待 %4–%5 毫秒（随波特率而定），共 %6 次尝试，最坏情况约需 %7 秒。"
      "查找只读取，不写入传感器。";
inline constexpr char kStartSearchButton[] = "开始查找";
inline constexpr char kCancelSearchButton[] = "取消查找";
inline constexpr char kApplyButton[] = "应用";
inline constexpr char kSaveButton[] = "保存";
inline constexpr char kApplyTip[] = "把找到的波特率和地址填入主窗口的“波特率”和“设备地址”";
inline constexpr char kSaveTip[] = "应用后按“保存设置”的步骤保存串口号和波特率";
inline constexpr char kFinderCannotOpen[] = "无法打开 COM%1（%2）。";
inline constexpr char kFinderPortHint[] = "请确认设备已连接，且未被其他程序占用。";
inline constexpr char kSearching[] = "正在查找…";
// The progress bar while a search runs: %v and %m the tries done and planned (Qt fills them in),
// %1 the rate and %2 the try (kTryingAddressRead or kTryingAddress).
inline constexpr char kFinderTrying[] = "%v / %m：%1 波特，%2";
inline constexpr char kTryingAddressRead[] = "读地址（发往 250）";
inline constexpr char kTryingAddress[] = "测量查询，地址 %1";
// The finder opened while a cyclic run went: said before 开始查找, and the offer to resume it.
inline constexpr char kFinderRunStopped[] = "循环读取已停止：查找期间串口归查找使用。";
inline constexpr char kResumeRunOnClose[] = "关闭本窗口时恢复循环读取";
inline constexpr char kSensorFound[] = "找到传感器：波特率 %1，地址 %2";
inline constexpr char kRateAboveLink[] = "。本工具的串口最高只用 32767 波特：应用时只填入地址。";
inline constexpr char kRateNotListed[] = "。该波特率不在“波特率”列表中：应用后本次连接使用它，但无法保存。";
inline constexpr char kSensorNotFound[] = "未找到传感器";
// After kSensorNotFound: what to check before the next search.
inline constexpr char kSensorNotFoundHint[]
    = "。请检查：接线及 A/B 极性（可对调 A、B 再试）；总线两端的 120 欧终端电阻；传感器是否用其他波特率"
      "（勾选“同时尝试…波特”）；传感器地址是否在另一地址范围。";
inline constexpr char kSearchCancelled[] = "已取消查找";
inline constexpr char kSearchPortLost[] = "串口已断开，查找中止";
inline constexpr char kAddressApplied[] = "已应用：地址 %1";
inline constexpr char kFindingApplied[] = "已应用：波特率 %1，地址 %2";

// The observation window's menu: its tool tip, and the entries of the tools that watch the exchanges.
inline constexpr char kToolsMenuTip[] = "右键单击观察窗打开工具菜单";
// The tools menu as a submenu of a text box's edit menu.
inline constexpr char kToolsSubmenu[] = "工具";
inline constexpr char kTrendEntry[] = "趋势与统计";
inline constexpr char kStartLogEntry[] = "开始记录…";
inline constexpr char kStopLogEntry[] = "停止记录";
// The trend window's module could not be loaded: %1 the loader's reason.
inline constexpr char kTrendModuleMissing[] = "无法打开趋势窗口：%1";

// "趋势与统计": the span choice, the plot, the statistics of the span and the link's quality.
inline constexpr char kTrendTitle[] = "趋势与统计";
inline constexpr char kSpanLabel[] = "时间范围";
inline constexpr char kSpanMinutes[] = "%1 分钟";
inline constexpr char kSpanEverything[] = "全部";
inline constexpr char kClearButton[] = "清除";
inline constexpr char kExportButton[] = "导出PNG…";
// 清除 asks first: it takes the readings and the link's quality gathered so far, for good.
inline constexpr char kClearQuestion[] = "清除全部读数和通信质量统计？此操作无法撤销。";
inline constexpr char kKeepButton[] = "取消";
inline constexpr char kConcentrationAxis[] = "二氧化碳浓度 (ppm)";
// A figure, or the value under the cursor, while there is none.
inline constexpr char kNoFigure[] = "—";
// %1 the sample's time, %2 its value.
inline constexpr char kCursorValue[] = "光标处：%1  %2";
inline constexpr char kNoCursorValue[] = "光标处：—";
inline constexpr char kStatisticsBox[] = "统计（所选时间范围）";
inline constexpr char kMinimumFigure[] = "最小值";
inline constexpr char kMaximumFigure[] = "最大值";
inline constexpr char kMeanFigure[] = "平均值";
inline constexpr char kDeviationFigure[] = "标准差";
inline constexpr char kSlopeFigure[] = "斜率（所选范围）";
// The verdict is of the newest readings whatever the span: its own figures beside it.
inline constexpr char kStabilityFigure[] = "状态（最新读数）";
inline constexpr char kStabilityBasisFigure[] = "判定依据";
// %1 how long the stretch the verdict judged lasts, %2 its spread, %3 its slope.
inline constexpr char kStabilityBasis[] = "最近 %1：波动 %2，斜率 %3";
// %1 how long the readings have been stable.
inline constexpr char kStable[] = "稳定 %1";
inline constexpr char kNotStable[] = "未稳定";
inline constexpr char kNotStableNoReading[] = "未稳定（无新读数）";
// %1 how long no reading has come.
inline constexpr char kNoNewReading[] = "无新读数 已 %1";
inline constexpr char kSeconds[] = "%1秒";
inline constexpr char kMinutesSeconds[] = "%1分%2秒";
inline constexpr char kHoursMinutes[] = "%1时%2分";
inline constexpr char kSpreadLimitLabel[] = "稳定条件：波动不超过";
inline constexpr char kSlopeLimitLabel[] = "斜率不超过";
inline constexpr char kStableTimeLabel[] = "持续至少";
inline constexpr char kSecondsSuffix[] = " 秒";
inline constexpr char kLinkBox[] = "通信质量";
inline constexpr char kRequestsFigure[] = "请求";
inline constexpr char kValidFigure[] = "有效回复";
inline constexpr char kExceptionFigure[] = "异常回复";
// The broken replies in all; a row for each kind of them follows, named by its verdict.
inline constexpr char kBrokenFigure[] = "损坏回复";
inline constexpr char kUnansweredFigure[] = "无回复";
inline constexpr char kLateFigure[] = "迟到回复";
inline constexpr char kResponseTimeFigure[] = "响应时间(ms)\n最小 / 中位数 / P99 / 最大";
inline constexpr char kResponseTimeTip[] = "最小 / 中位数 / P99 / 最大：从请求发出到收齐回复";
inline constexpr char kExportTitle[] = "导出趋势图";
inline constexpr char kExportFileName[] = "趋势.png";
inline constexpr char kPngFilter[] = "PNG 图像 (*.png)";
inline constexpr char kCannotSavePng[] = "无法保存图像“%1”：%2。";
// 打开记录…: a session log read back into a trend window of its own. %1 the file, %2 the reason.
inline constexpr char kOpenLogButton[] = "打开记录…";
inline constexpr char kOpenLogTitle[] = "打开记录";
inline constexpr char kCannotReadLog[] = "无法读取记录文件“%1”：%2。";
// Why a file is not read as a session log: %1 the header it lacks; a line's number and the fault.
inline constexpr char kNoLogHeader[] = "它不是本工具的记录文件，没有一行是记录的表头“%1”";
inline constexpr char kBadLogLine[] = "第 %1 行不是记录行：%2";
inline constexpr char kLogFieldCount[] = "有 %1 个字段，表头有 %2 个";
inline constexpr char kLogOpenQuote[] = "引号没有闭合";
inline constexpr char kLogBadTime[] = "时间“%1”无法识别";
inline constexpr char kLogBadMilliseconds[] = "毫秒“%1”不是整数或超出范围";
inline constexpr char kLogTimeOutOfRange[] = "时间超出范围";
inline constexpr char kLogBadResponseTime[] = "响应时间“%1”不是数字或超出范围";
inline constexpr char kLogBadVerdict[] = "判定“%1”无法识别";
// The window of a file: its title (%1 the file's name) and what it says it shows (%2 the readings).
inline constexpr char kLogWindowTitle[] = "趋势与统计 — 记录 %1";
inline constexpr char kShowsLogFile[] = "显示记录文件：%1（%2 个读数）";
// The exported picture's header: %1 the date (or "%1 至 %2" across midnight), %2 and %3 the
// times the plot shows, %4 the span chosen; each figure as "caption：value".
inline constexpr char kExportTimeRange[] = "日期 %1    时间 %2 至 %3（时间范围 %4）";
inline constexpr char kExportDates[] = "%1 至 %2";
inline constexpr char kHeaderFigure[] = "%1：%2";
// A cyclic run faster than the line: %1 its interval, %2 the rate, %3 one exchange's line time
// (ms); its tool tip: %1 the reply's bytes.
inline constexpr char kIntervalTooShort[]
    = "循环间隔 %1 ms 短于一次通信在 %2 波特下占用线路的 %3 ms：下一个请求会在回复收齐之前发出。";
inline constexpr char kIntervalTooShortTip[] = "一次通信：请求 8 字节、回复 %1 字节，每字符 11 位，另加请求和回复之后"
                                               "各 3.5 字符的静默（19200 波特以上各 1.75 ms）。";

// The session log: its file dialog and its messages (%1 the file, %2 the system's reason).
inline constexpr char kStartLogTitle[] = "开始记录";
// The suggested file name, as a QDateTime format: the quoted parts are taken as they are.
inline constexpr char kLogFileName[] = "'记录-'yyyyMMdd-hhmmss'.csv'";
inline constexpr char kCsvFilter[] = "CSV 文件 (*.csv)";
// How a long log is split into files: the tools menu's submenu and its choices (%1 the size in MB).
inline constexpr char kLogRotationMenu[] = "记录分文件";
inline constexpr char kLogRotationNone[] = "不分文件";
inline constexpr char kLogRotationDaily[] = "每天一个新文件";
inline constexpr char kLogRotationSize[] = "每 %1 MB 一个新文件";
inline constexpr char kCannotOpenLog[] = "无法打开记录文件“%1”：%2。本次不记录。";
inline constexpr char kCannotWriteLog[] = "写入记录文件“%1”失败：%2。记录已停止，已写入的行保留在文件中。";

// The session log's CSV: its header, the request kinds, the verdicts and the exception's value.
inline constexpr char kSessionLogHeader[] = "时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值,地址,标签";
// The context row's keys (port, rate, address), and the mark of the rows the sensor finder wrote
// before their request kind.
inline constexpr char kLogPortKey[] = "端口";
inline constexpr char kLogRateKey[] = "波特率";
inline constexpr char kLogAddressKey[] = "地址";
inline constexpr char kFinderRowMark[] = "查找传感器/";
inline constexpr char kMeasurementRequest[] = "测量";
inline constexpr char kParameterReadRequest[] = "读参数";
inline constexpr char kParameterWriteRequest[] = "写参数";
inline constexpr char kAddressReadRequest[] = "读地址";
inline constexpr char kAddressChangeRequest[] = "改地址";
inline constexpr char kDeviceInformationRequest[] = "设备信息";
inline constexpr char kOtherRequest[] = "请求";
inline constexpr char kValidVerdict[] = "有效";
inline constexpr char kExceptionVerdict[] = "异常回复";
inline constexpr char kBadCrcVerdict[] = "CRC错误";
inline constexpr char kShortReplyVerdict[] = "回复不全";
inline constexpr char kTrailingVerdict[] = "多余字节";
inline constexpr char kMismatchVerdict[] = "地址或功能码不符";
inline constexpr char kWrongByteCountVerdict[] = "字节数不符";
inline constexpr char kLineBusyVerdict[] = "线路忙";
inline constexpr char kUnansweredVerdict[] = "无回复";
// Bytes no open request asked for, named as the trend window counts them.
inline constexpr char kUnaskedVerdict[] = "迟到回复";
// Followed by the exception code in hex.
inline constexpr char kExceptionCode[] = "异常码 ";
// The bus survey: each address's state, the hints its patterns give (%1 the addresses) and its
// CSV table's header.
inline constexpr char kNormalAddress[] = "正常";
inline constexpr char kExceptionAddress[] = "异常应答";
inline constexpr char kBadCrcAddress[] = "校验错误";
inline constexpr char kIntermittentAddress[] = "时好时坏";
inline constexpr char kSilentAddress[] = "无应答";
inline constexpr char kLinkSettingsHint[]
    = "所有应答的设备都校验错误：通信链路有问题。请检查波特率和校验位设置、终端电阻、偏置电阻，以及 A、B 线是否接反。";
inline constexpr char kOneDropFlakyHint[]
    = "地址 %1 时好时坏：可能有两台设备使用了同一地址，或者这台设备的分支接线不良。";
inline constexpr char kSlowRespondersHint[] = "地址 %1 只在加长的等待时间内才应答：设备应答较慢，或者总线太长。";
inline constexpr char kSurveyCsvHeader[] = "地址,状态,读数(ppm),设备信息,响应时间中位数(ms),最长响应时间(ms),误码率(%)";

// "总线巡检"
inline constexpr char kBusSurveyTitle[] = "总线巡检";
inline constexpr char kSurveyRateLabel[] = "波特率";
inline constexpr char kSurveyProbesLabel[] = "每个地址探测次数";
inline constexpr char kSurveyReadLabel[] = "探测请求";
inline constexpr char kSurveyMeasurementRead[] = "测量查询（按“MODBUS设置”）";
inline constexpr char kSurveyAddressRead[] = "读地址";
inline constexpr char kSurveyDeviceTextRead[] = "读设备信息";
inline constexpr char kSiteLabel[] = "站点";
inline constexpr char kTechnicianLabel[] = "技术员";
// %1 the time out per probe, %2 the number of probes, %3 the worst case in seconds.
inline constexpr char kSurveyPlan[] = "每次探测最多等待 %1 毫秒（随波特率而定），共 %2 次探测，最坏情况约需 %3 秒；"
                                      "应答不正常的地址另以两倍等待时间再探测 20 次。巡检只读取，不写入设备。";
inline constexpr char kStartSurveyButton[] = "开始巡检";
inline constexpr char kCancelButton[] = "取消";
inline constexpr char kSaveBaselineButton[] = "保存基线…";
inline constexpr char kCompareBaselineButton[] = "比较基线…";
inline constexpr char kExportCsvButton[] = "导出CSV…";
inline constexpr char kProbingAddress[] = "正在探测地址 %1…";
inline constexpr char kSurveyDone[] = "巡检完成：%1 个地址有应答。";
inline constexpr char kSurveyCancelled[] = "巡检已取消。";
inline constexpr char kSurveyPortLost[] = "串口已断开，巡检中止。";
inline constexpr char kAddressColumn[] = "地址";
inline constexpr char kStateColumn[] = "状态";
inline constexpr char kReadingColumn[] = "读数(ppm)";
inline constexpr char kDeviceTextColumn[] = "设备信息";
inline constexpr char kMedianColumn[] = "响应时间中位数(ms)";
inline constexpr char kWorstColumn[] = "最长响应时间(ms)";
inline constexpr char kErrorRateColumn[] = "误码率(%)";
inline constexpr char kBaselineFilter[] = "巡检基线 (*.json)";
inline constexpr char kCannotWriteFile[] = "无法写入 %1。";
inline constexpr char kCannotReadFile[] = "无法读取 %1。";
inline constexpr char kCannotReadBaseline[] = "无法读取基线 %1。";
inline constexpr char kFileSaved[] = "已保存 %1。";
// %1 the addresses, %2 the baseline's date
inline constexpr char kBaselineSame[] = "与 %1 的基线相比没有变化。";
inline constexpr char kBaselineCompared[] = "与 %1 的基线相比：";
inline constexpr char kMissingDevices[] = "缺少：地址 %1";
inline constexpr char kAddedDevices[] = "新增：地址 %1";
inline constexpr char kChangedDevices[] = "变化：地址 %1";
// The addressing line: its plan, its log's header and outcomes, why a sensor was refused or failed.
inline constexpr char kBadPlanLine[] = "地址计划第 %1 行有误：应为“目标地址,标签”，地址 1-249，且不得重复。";
inline constexpr char kEmptyPlan[] = "地址计划中没有地址。";
inline constexpr char kAddressLogHeader[] = "时间,标签,原地址,新地址,设备信息,结果,原因";
inline constexpr char kAddressDone[] = "完成";
inline constexpr char kAddressRefused[] = "拒绝";
inline constexpr char kAddressFailed[] = "失败";
inline constexpr char kNoSensorFound[] = "没有找到传感器：默认地址和读地址都没有有效应答。";
// %1 the address
inline constexpr char kTargetAnswers[] = "目标地址 %1 已有设备应答，未写入。";
inline constexpr char kSensorAlreadyGiven[]
    = "找到的传感器在地址 %1，该地址是本计划刚分配的：请换上下一个新传感器。未写入。";
// %1 the reason (the exchange's verdict)
inline constexpr char kAddressWriteFailed[] = "写地址没有有效应答（%1）。";
// %1 the new address, %2 the reason
inline constexpr char kAddressReadBackFailed[] = "写入后在新地址 %1 读回失败（%2）。";
inline constexpr char kDeviceTextReadFailed[] = "读设备信息失败（%1）。";
// "地址分配"
inline constexpr char kAddressingEntry[] = "地址分配…";
inline constexpr char kAddressingTitle[] = "地址分配";
inline constexpr char kStartAddressLabel[] = "起始地址";
inline constexpr char kCountLabel[] = "数量";
inline constexpr char kPlanFileLabel[] = "计划文件（可选）";
inline constexpr char kRecordFileLabel[] = "记录文件";
inline constexpr char kDefaultAddressLabel[] = "新传感器的默认地址";
inline constexpr char kBrowseButton[] = "…";
inline constexpr char kLoadPlanButton[] = "载入计划";
inline constexpr char kAssignButton[] = "分配地址";
inline constexpr char kTargetColumn[] = "目标地址";
inline constexpr char kLabelColumn[] = "标签";
inline constexpr char kResultColumn[] = "结果";
inline constexpr char kDetailColumn[] = "设备信息或原因";
inline constexpr char kAddressingIntro[]
    = "计划：从起始地址起的若干个地址，或计划文件（CSV：目标地址,标签）。每台传感器的结果写入记录文件；"
      "记录中已完成的地址会跳过。";
inline constexpr char kRecordFileNeeded[] = "请先指定记录文件。";
// %1 the target address
inline constexpr char kConnectNextSensor[] = "请单独连接下一台新传感器（将分配地址 %1），然后按“分配地址”。";
inline constexpr char kAssigningAddress[] = "正在分配地址 %1…";
inline constexpr char kPlanComplete[] = "计划中的地址已全部分配。";
inline constexpr char kLineNotOpen[] = "串口未打开或已断开：请先打开串口。";

// "配置快照"
inline constexpr char kSnapshotEntry[] = "配置快照…";
inline constexpr char kSnapshotTitle[] = "配置快照";
inline constexpr char kAddressListLabel[] = "地址（如 1,4,7-9）";
inline constexpr char kSnapshotFileLabel[] = "快照文件";
inline constexpr char kOtherSnapshotLabel[] = "比较对象";
inline constexpr char kCompareWithSensors[] = "留空：与传感器当前值比较";
inline constexpr char kParametersToApply[] = "要写入的参数";
inline constexpr char kSourceAddressLabel[] = "取值的传感器地址";
inline constexpr char kOnlySensor[] = "快照中唯一的传感器";
inline constexpr char kReadSnapshotButton[] = "读取快照";
inline constexpr char kCompareButton[] = "比较";
inline constexpr char kApplyToButton[] = "应用到…";
inline constexpr char kSnapshotFilter[] = "配置快照 (*.json)";
inline constexpr char kBadAddressList[] = "地址有误：请输入 1-247 的地址，用逗号分隔，范围写作 7-9。";
inline constexpr char kSnapshotFileNeeded[] = "请先指定快照文件。";
// %1 how many
inline constexpr char kSensorsNotRead[] = "其中 %1 台传感器未能完整读取。";
inline constexpr char kCannotReadSnapshot[] = "无法读取快照 %1。";
inline constexpr char kChooseSourceSensor[] = "快照中有多台传感器：请指定取值的传感器地址。";
inline constexpr char kNoParameterChosen[] = "没有选择要写入的参数（或快照中没有它的值）。";
// %1 the parameters and values, %2 the addresses
inline constexpr char kApplyQuestion[] = "将把 %1 写入地址 %2，每个值写入后读回核对。是否写入？";
inline constexpr char kNothingWritten[] = "未写入。";
inline constexpr char kAllApplied[] = "全部写入并读回核对无误。";
inline constexpr char kSomeNotApplied[] = "有的值未能写入或读回不符：见表中红色的行。";
inline constexpr char kReadingSensors[] = "正在与传感器通讯…";
inline constexpr char kNoDifferences[] = "没有差异。";
// %1 how many
inline constexpr char kDifferencesFound[] = "%1 处差异（已高亮）。";
// A field that differs: %1 before, %2 after.
inline constexpr char kChangedValue[] = "%1 → %2";
inline constexpr char kParameterColumn[] = "参数";
inline constexpr char kValueColumn[] = "值";
inline constexpr char kWrittenColumn[] = "已写入";
inline constexpr char kReadBackColumn[] = "读回";
inline constexpr char kYes[] = "是";
inline constexpr char kNo[] = "否";
inline constexpr char kAppliedResult[] = "已读回核对";

// Snapshots and applying their parameters. %1 the parameter, %2 the value, %3 the check's message.
inline constexpr char kBadApplyValue[] = "%1 的值 %2 有误：%3";
// The comparison's name for a sensor that one snapshot holds and the other does not.
inline constexpr char kSensorField[] = "传感器";
inline constexpr char kParameterWriteFailed[] = "写入没有有效应答（%1）。";
inline constexpr char kParameterReadBackFailed[] = "读回失败（%1）。";
// %1 the value read back
inline constexpr char kParameterReadBackMismatch[] = "读回的值 %1 与写入的不符。";

// An installed copy run by a user without a home (neither HOME nor the user database names one):
// %1 the program folder, where the settings are kept instead.
inline constexpr char kNoHomeFolder[]
    = "找不到用户的主目录（HOME 未设置，用户数据库中也没有）：串口设置改存在程序文件夹 %1 中。";

// The command line's --log followed by an option where its file should be: %1 that option.
inline constexpr char kLogOptionForFile[]
    = "The option --log needs a file, not '%1' (a file whose name starts with - is written ./-name).";

// Why the session log refuses a file: the reason in its message that the file cannot be opened.
inline constexpr char kLogPipeWithoutReader[] = "这是一个没有读取端的管道（FIFO）";
inline constexpr char kLogNotAFile[] = "它不是普通文件、终端或有读取端的管道";
inline constexpr char kLogOtherContent[] = "该文件已有内容，但不是本工具的记录文件；为保留其内容，没有写入";
inline constexpr char kLogHeldElsewhere[] = "另一个正在运行的本工具正在写入该文件";
// The rows written could not be put onto the disk: %1 the file, %2 the system's reason.
inline constexpr char kLogNotSynced[] = "记录文件“%1”未能写入磁盘：%2。记录已停止，最后约一秒的行可能丢失。";
// The operating system's common errors in the tool's words, the system's own text after them in
// brackets: "没有权限（Permission denied）".
inline constexpr char kErrorNoPermission[] = "没有权限";
inline constexpr char kErrorReadOnly[] = "该位置只读";
inline constexpr char kErrorIsAFolder[] = "这是一个文件夹";
inline constexpr char kErrorNotAFolder[] = "路径中有一部分不是文件夹";
inline constexpr char kErrorNotFound[] = "文件或文件夹不存在";
inline constexpr char kErrorExists[] = "已存在同名的文件";
inline constexpr char kErrorDiskFull[] = "磁盘空间已满";
inline constexpr char kErrorInputOutput[] = "读写设备出错";
inline constexpr char kErrorNameTooLong[] = "文件名太长";
inline constexpr char kErrorBusy[] = "设备或文件正忙";
inline constexpr char kErrorTooManyOpen[] = "打开的文件太多";
inline constexpr char kErrorFileTooLarge[] = "文件超出了允许的大小";
inline constexpr char kSystemTextOpen[] = "（";
inline constexpr char kSystemTextClose[] = "）";
// "总线监视": many sensors on one bus, polled in turn, and its commissioning report.
inline constexpr char kBusTableEntry[] = "总线监视…";
inline constexpr char kBusTableTitle[] = "总线监视";
inline constexpr char kBusAddressesLabel[] = "地址（如 3,7,12-14）";
inline constexpr char kBusTakeAddresses[] = "采用";
inline constexpr char kBusFromSurveyButton[] = "取巡检结果";
inline constexpr char kBusFromBaselineButton[] = "打开基线…";
inline constexpr char kBusIntervalLabel[] = "每轮间隔";
inline constexpr char kBusAsFastAsPossible[] = "尽快";
// %1 seconds
inline constexpr char kBusSeconds[] = "%1 秒";
inline constexpr char kBusMinutes[] = "%1 分钟";
inline constexpr char kBusSpanLabel[] = "统计范围";
inline constexpr char kBusSilentRoundsLabel[] = "连续无读数轮数达到时突出显示";
inline constexpr char kBusStartButton[] = "开始监视";
inline constexpr char kBusStopButton[] = "停止";
inline constexpr char kBusReportButton[] = "生成报告…";
inline constexpr char kBusBadAddresses[] = "地址列表无法识别：请输入 1 至 247 的地址或范围，用逗号分隔。";
inline constexpr char kBusCannotStart[] = "无法开始：串口未打开，或“MODBUS设置”中的测量查询有误。";
// %1 the rounds, %2 the last round's time in ms
inline constexpr char kBusPolling[] = "正在监视：第 %1 轮，上一轮 %2 毫秒。";
inline constexpr char kBusStopped[] = "已停止。";
inline constexpr char kBusLineLost[] = "串口已断开，监视中止。";
inline constexpr char kCo2Column[] = "CO2(ppm)";
inline constexpr char kReadingAgeColumn[] = "读数时间(s)";
inline constexpr char kValidColumn[] = "正常";
inline constexpr char kUnansweredColumn[] = "无应答";
inline constexpr char kBadCrcColumn[] = "校验错误";
inline constexpr char kExceptionColumn[] = "异常应答";
inline constexpr char kOtherBrokenColumn[] = "其他错误";
inline constexpr char kP95Column[] = "P95(ms)";
inline constexpr char kStabilityColumn[] = "稳定性";
inline constexpr char kSigmaColumn[] = "σ(ppm)";
inline constexpr char kSlopeColumn[] = "斜率(ppm/min)";
inline constexpr char kWaitingRow[] = "等待";
inline constexpr char kStableShort[] = "稳定";
// The commissioning report. %1.. as each says.
inline constexpr char kReportTitle[] = "调试报告";
inline constexpr char kReportFilter[] = "PDF 文件 (*.pdf);;HTML 文件 (*.html)";
inline constexpr char kReportOpenAfter[] = "生成后用系统查看器打开";
inline constexpr char kReportDate[] = "日期";
inline constexpr char kReportPort[] = "串口与适配器";
inline constexpr char kReportLine[] = "线路设置";
inline constexpr char kReportParameters[] = "校准参数";
inline constexpr char kReportMean[] = "均值 ± σ(ppm)";
inline constexpr char kReportRange[] = "范围(ppm)";
inline constexpr char kReportErrorRate[] = "误码率(%)";
inline constexpr char kReportResponse[] = "响应时间中位数/P95(ms)";
inline constexpr char kReportTrend[] = "趋势";
// %1 the mean, %2 σ; %1 the lowest, %2 the highest
inline constexpr char kReportMeanFigure[] = "%1 ± %2";
inline constexpr char kReportRangeFigure[] = "%1 – %2";
// %1 sensors, %2 of them ok, %3 the failures
inline constexpr char kReportSummary[] = "共 %1 台传感器，%2 台正常。%3";
inline constexpr char kReportFailed[] = "不正常：%1。";
inline constexpr char kReportNoReading[] = "地址 %1 无读数";
inline constexpr char kReportUnstable[] = "地址 %1 未稳定";
inline constexpr char kReportErrors[] = "地址 %1 误码率 %2%";
inline constexpr char kReportNoParameter[] = "地址 %1 校准参数未读到";
inline constexpr char kReportSignature[] = "签字：";
inline constexpr char kReportWritten[] = "报告已写入 %1。";
// Reports and certificates. %1 the file, %2 the reason.
inline constexpr char kReportWriteFailed[] = "无法写入文件 %1：%2";
// The calibration session "校准…" and its certificate.
inline constexpr char kCalibrationEntry[] = "校准…";
inline constexpr char kCalibrationTitle[] = "校准";
inline constexpr char kCalibrationKindLabel[] = "校准类型";
inline constexpr char kCalibrationCheck[] = "仅核查（记录校准前读数，不作调整）";
inline constexpr char kCalibrationSpan[] = "量程调整（量程缩放系数）";
inline constexpr char kCalibrationParameterChange[] = "参数修改（手动写入寄存器）";
inline constexpr char kCalibrationReferenceFrame[] = "参考标准";
inline constexpr char kCalibrationReferenceValue[] = "参考值 (ppm)";
inline constexpr char kCalibrationReferenceKind[] = "类型";
inline constexpr char kCalibrationGasCylinder[] = "标准气瓶";
inline constexpr char kCalibrationReferenceInstrument[] = "参考仪器";
inline constexpr char kCalibrationModel[] = "型号";
inline constexpr char kCalibrationSerialNumber[] = "序列号";
inline constexpr char kCalibrationCertificateNumber[] = "证书编号";
inline constexpr char kCalibrationUncertainty[] = "不确定度 (ppm)";
inline constexpr char kCalibrationConditionsFrame[] = "现场与人员";
inline constexpr char kCalibrationTemperature[] = "温度 (°C)";
inline constexpr char kCalibrationHumidity[] = "湿度 (%RH)";
inline constexpr char kCalibrationUnknown[] = "未知";
inline constexpr char kCalibrationTechnician[] = "技术人员";
inline constexpr char kCalibrationSite[] = "地点";
inline constexpr char kCalibrationAddress[] = "设备地址";
inline constexpr char kCalibrationRulesFrame[] = "判定规则";
inline constexpr char kCalibrationMaxSigma[] = "σ 上限 (ppm)";
inline constexpr char kCalibrationMaxSlope[] = "斜率上限 (ppm/min)";
inline constexpr char kCalibrationStableTime[] = "持续时间 (秒)";
inline constexpr char kCalibrationToleranceAbsolute[] = "允差 ± (ppm)";
inline constexpr char kCalibrationToleranceRelative[] = "允差 ± (参考值的 %)";
inline constexpr char kCalibrationMaxChange[] = "系数变化上限 ± (%)";
inline constexpr char kCalibrationLiveFrame[] = "实时读数";
inline constexpr char kCalibrationReading[] = "读数";
inline constexpr char kCalibrationSigma[] = "σ";
inline constexpr char kCalibrationSlope[] = "斜率";
inline constexpr char kCalibrationStability[] = "稳定性";
inline constexpr char kCalibrationStableFor[] = "稳定 %1";
inline constexpr char kCalibrationNotStable[] = "未稳定（在限内 %1，需 %2）";
inline constexpr char kCalibrationNoReading[] = "—";
inline constexpr char kCalibrationStart[] = "开始";
inline constexpr char kCalibrationRecordAsFound[] = "记录校准前读数";
inline constexpr char kCalibrationAdjust[] = "计算并写入系数…";
inline constexpr char kCalibrationRow[] = "寄存器";
inline constexpr char kCalibrationNewValue[] = "新值";
inline constexpr char kCalibrationWrite[] = "写入…";
inline constexpr char kCalibrationRecordAsLeft[] = "记录校准后读数";
inline constexpr char kCalibrationCancel[] = "取消校准";
inline constexpr char kCalibrationSaveCertificate[] = "保存证书…";
inline constexpr char kCalibrationClose[] = "关闭";
// The session's state line.
inline constexpr char kCalibrationStateStarting[] = "正在读取设备信息和寄存器…";
inline constexpr char kCalibrationStateAsFound[] = "等待读数稳定，然后记录校准前读数。";
inline constexpr char kCalibrationStateAdjusting[] = "校准前读数已记录，请写入新值。";
inline constexpr char kCalibrationStateWriting[] = "正在写入并回读…";
inline constexpr char kCalibrationStateAsLeft[] = "写入已回读确认。等待读数再次稳定，然后记录校准后读数。";
inline constexpr char kCalibrationStateFinishing[] = "正在回读寄存器…";
inline constexpr char kCalibrationStateDone[] = "校准结束：%1";
inline constexpr char kCalibrationStateCancelled[] = "校准已取消。";
inline constexpr char kCalibrationLineLost[] = "串口已断开，校准中止。";
// The span proposal: %1 the present coefficient, %2 the proposal, %3 the change in %.
inline constexpr char kCalibrationProposal[] = "量程缩放系数 %1 → %2（变化 %3 %）。写入传感器吗？";
inline constexpr char kCalibrationRefusedNoReading[] = "无法计算：校准前读数不大于 0。";
inline constexpr char kCalibrationRefusedRange[] = "建议的系数 %1 超出允许范围 0.2000-5.0000，未写入。";
inline constexpr char kCalibrationRefusedChange[] = "建议的系数 %1 相对当前 %2 变化 %3 %，超过限值 ±%4 %，未写入。";
// %1 the register's name, %2 its value now, %3 the new one.
inline constexpr char kCalibrationWriteQuestion[] = "%1：%2 → %3。写入传感器吗？";
inline constexpr char kCalibrationRestoreQuestion[] = "已写入的新值尚未经校准后读数确认。要把原值写回传感器吗？";
inline constexpr char kCalibrationSaved[] = "证书已保存：%1";
inline constexpr char kCalibrationCertificateFilter[] = "PDF 文件 (*.pdf);;HTML 文件 (*.html)";
// The verdicts.
inline constexpr char kCalibrationPass[] = "合格";
inline constexpr char kCalibrationFail[] = "不合格";
inline constexpr char kCalibrationWriteFailed[] = "写入失败";
// The certificate.
inline constexpr char kCertificateTitle[] = "二氧化碳传感器校准证书";
inline constexpr char kCertificateDevice[] = "被校设备";
inline constexpr char kCertificateDeviceText[] = "设备信息";
inline constexpr char kCertificateKind[] = "校准类型";
inline constexpr char kCertificateDate[] = "日期时间";
inline constexpr char kCertificateConditions[] = "环境条件";
inline constexpr char kCertificateRules[] = "判定规则";
inline constexpr char kCertificateStabilityRule[] = "σ ≤ %1 ppm，|斜率| ≤ %2 ppm/min，持续 %3 秒";
inline constexpr char kCertificateToleranceRule[] = "±(%1 ppm + %2 % × 参考值) = ±%3 ppm";
inline constexpr char kCertificateResults[] = "结果";
inline constexpr char kCertificateAsFound[] = "校准前读数";
inline constexpr char kCertificateAsLeft[] = "校准后读数";
inline constexpr char kCertificateReadingValue[] = "%1 ± %2 ppm（稳定 %3，偏差 %4 ppm）";
inline constexpr char kCertificateNotRecorded[] = "未记录";
inline constexpr char kCertificateRegisters[] = "寄存器";
inline constexpr char kCertificateBefore[] = "校准前";
inline constexpr char kCertificateAfter[] = "校准后";
inline constexpr char kCertificateChanges[] = "写入记录";
inline constexpr char kCertificateChange[] = "%1：%2 → %3，回读 %4";
inline constexpr char kCertificateRestore[] = "%1：写回原值 %2，回读 %3";
inline constexpr char kCertificateNoReadBack[] = "无应答";
inline constexpr char kCertificateTrend[] = "读数趋势（阴影为稳定段）";
inline constexpr char kCertificateVerdictLine[] = "结论：%1";
inline constexpr char kCertificateIncomplete[] = "未完成";
// The family of the window's font, by its Chinese name (SimSun where that is not known).
inline constexpr char kWindowFontFamily[] = "宋体";

} // namespace co2::text
