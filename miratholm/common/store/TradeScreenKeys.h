// The element and attribute names of the trade-screen configuration (root "ZophConfig"): every
// file that reads or writes the configuration, the trade bar defaults, the order lists or the
// strategy buttons names them through these constants. They are case-sensitive ("dDBGuarantee"
// starts with a lower-case d; "View-" ends with a hyphen and is followed by the view's index).
#pragma once

namespace TradeScreenKey {

// The root and the group list.
inline constexpr char ZophConfig[] = "ZophConfig";
inline constexpr char GroupDocs[] = "GroupDocs";
inline constexpr char InitDoc[] = "InitDoc";
inline constexpr char DefaultHome[] = "DefaultHome";
inline constexpr char DisableIndicator[] = "DisableIndicator";
inline constexpr char ClassBarLayoutHandler[] = "ClassBarLayoutHandler";
inline constexpr char TradeBarType[] = "TradeBarType";

// A group document (one desktop page of views).
inline constexpr char GroupDoc[] = "GroupDoc";
inline constexpr char Type[] = "type";
inline constexpr char ID[] = "ID";
inline constexpr char Description[] = "Description";
inline constexpr char Tips[] = "Tips";
inline constexpr char InitView[] = "InitView";
inline constexpr char OrderView[] = "OrderView";
inline constexpr char QueryView[] = "QueryView";
inline constexpr char MatchView[] = "MatchView";
inline constexpr char PreOrderView[] = "PreOrderView";
inline constexpr char OrderBucket[] = "OrderBucket";
inline constexpr char ViewCount[] = "ViewCount";

// A view entry ("View-" and its index names it).
inline constexpr char ViewPrefix[] = "View-";
inline constexpr char Class[] = "Class";
inline constexpr char NoTitle[] = "NoTitle";
inline constexpr char ViewData[] = "ViewData";
inline constexpr char Footer[] = "Footer";
inline constexpr char IconIndex[] = "IconIndex";

// The trade bar and its default orders.
inline constexpr char TradeBar[] = "TradeBar";
inline constexpr char TradeStock[] = "TradeStock";
inline constexpr char TradeFutures[] = "TradeFutures";
inline constexpr char TradeOption[] = "TradeOption";
inline constexpr char TradeOptionM[] = "TradeOptionM";
inline constexpr char TradeHK[] = "TradeHK";
inline constexpr char Order[] = "Order";
inline constexpr char Orders[] = "Orders";
inline constexpr char KeepOrder[] = "KeepOrder";
inline constexpr char UserUI[] = "UserUI";
inline constexpr char DOzovOrdersFile[] = "DOzovOrdersFile";

// Strategy buttons.
inline constexpr char Strategy[] = "Strategy";
inline constexpr char Name[] = "Name";
inline constexpr char ClassRule[] = "ClassRule";
inline constexpr char StrategyButtons[] = "StrategyButtons";
inline constexpr char StrategyButton[] = "StrategyButton";
inline constexpr char RefView[] = "RefView";

// Menus, pages and links.
inline constexpr char Menu[] = "Menu";
inline constexpr char TradeMenu[] = "TradeMenu";
inline constexpr char TradeMenu2007[] = "TradeMenu2007";
inline constexpr char PopupMenu[] = "PopupMenu";
inline constexpr char Param[] = "Param";
inline constexpr char Text[] = "Text";
inline constexpr char Url[] = "Url";
inline constexpr char ViewUrl[] = "ViewUrl";
inline constexpr char ServiceType[] = "ServiceType";
inline constexpr char HtmlMode[] = "HtmlMode";
inline constexpr char Trade[] = "Trade";
inline constexpr char Query[] = "Query";
inline constexpr char Book[] = "Book";

// Order fields.
inline constexpr char ID2[] = "ID2";
inline constexpr char TSID[] = "TSID";
inline constexpr char DealAcc[] = "DealAcc";
inline constexpr char CreatorAcc[] = "CreatorAcc";
inline constexpr char DealAccUI[] = "DealAccUI";
inline constexpr char DealTime[] = "DealTime";
inline constexpr char DealType[] = "DealType";
inline constexpr char OFT[] = "OFT";
inline constexpr char Offset[] = "Offset";
inline constexpr char FT[] = "FT";
inline constexpr char PT[] = "PT";
inline constexpr char OT[] = "OT";
inline constexpr char TT[] = "TT";
inline constexpr char Cond[] = "Cond";
inline constexpr char BS[] = "BS";
inline constexpr char Vol[] = "Vol";
inline constexpr char DP[] = "DP";
inline constexpr char VolMatch[] = "VolMatch";
inline constexpr char VolCancel[] = "VolCancel";
inline constexpr char Price[] = "Price";
inline constexpr char OrderNo[] = "OrderNo";
inline constexpr char OID[] = "OID";
inline constexpr char OMID[] = "OMID";
inline constexpr char ODID[] = "ODID";
inline constexpr char OrderStatus[] = "OrderStatus";
inline constexpr char StatusDesc[] = "StatusDesc";
inline constexpr char OrderSource[] = "OrderSource";
inline constexpr char ActionFlag[] = "ActionFlag";
inline constexpr char OrderDateTime[] = "OrderDateTime";
inline constexpr char ConfirmDateTime[] = "ConfirmDateTime";
inline constexpr char Holding[] = "Holding";

// Market and currency fields.
inline constexpr char CurrencyID[] = "CurrencyID";
inline constexpr char CurrencyName[] = "CurrencyName";
inline constexpr char MarketName[] = "MarketName";
inline constexpr char ExchCode[] = "ExchCode";
inline constexpr char EmergeBroker[] = "EmergeBroker";
inline constexpr char EmergeBrokerName[] = "EmergeBrokerName";
inline constexpr char SupportGtC[] = "SupportGtC";
inline constexpr char ChkUI[] = "ChkUI";
inline constexpr char SubMode[] = "SubMode";

// Amount fields.
inline constexpr char FeeRate[] = "FeeRate";
inline constexpr char TaxRate[] = "TaxRate";
inline constexpr char Interest[] = "Interest";
inline constexpr char DDBGuarantee[] = "dDBGuarantee";
inline constexpr char CRDBAmount[] = "CRDBAmount";
inline constexpr char DBFee[] = "DBFee";
inline constexpr char BuyAMT[] = "BuyAMT";
inline constexpr char SellAMT[] = "SellAMT";
inline constexpr char Net[] = "Net";
inline constexpr char Flag[] = "Flag";
inline constexpr char Note[] = "Note";

}  // namespace TradeScreenKey
