#include "compare/depend_keywords.h"

#include "core/text_compare.h"

#include <array>
#include <cassert>

namespace orv {

#include "compare/depend_reserved_words.inc"

namespace {

enum : unsigned { kS = 1, kO = 2, kM = 4, kP = 8, kAll = kS | kO | kM | kP };

/// A handler with the words registered for it in some dialects. The order of the groups is the
/// order of registration, so a word in two groups is served by the first.
struct TKeywordGroup {
  const char* Handler;
  unsigned Dialects;
  const char* Words; // comma-separated, lower case
};

// "cursor" and "remote" name handlers that do not exist, so they stand for words with no
// handler. "database" and "route" are registered twice; the earlier group serves them.
const TKeywordGroup kGroups[] = {
    {"SelectMode", kAll, "select"},
    {"FromMode", kAll, "from"},
    {"AsMode", kAll, "as"},
    {"OpenBracket", kAll, "("},
    {"WithMode", kAll, "with"},
    {"InsertMode", kAll, "insert"},
    {"DeleteMode", kAll, "delete"},
    {"UpdateMode", kAll, "update"},
    {"MergeMode", kAll, "merge"},
    {"ValuesMode", kAll, "values"},
    {"OutputMode", kAll, "out"},
    {"OutputMode", kS, "output"},
    {"CreateAlterMode", kAll, "alter,create"},
    {"DropMode", kAll, "drop"},
    {"CreateFunctionMode", kAll, "function,func"},
    {"TableMode", kAll, "table"},
    {"ViewMode", kAll, "view"},
    {"ProcedureMode", kAll, "procedure,proc"},
    {"TriggerMode", kAll, "trigger,trig"},
    {"UDTMode", kAll, "type"},
    {"WhereMode", kAll, "where,having"},
    {"JoinMode", kAll, "join"},
    {"OnMode", kAll, "on"},
    {"OrderMode", kAll, "order"},
    {"IfMode", kAll, "if"},
    {"GroupMode", kAll, "group"},
    {"IsMode", kAll, "is"},
    {"IntoMode", kAll, "into"},
    {"UsingMode", kAll, "using"},
    {"AtomicMode", kAll, "atomic"},
    {"CaseMode", kAll, "case"},
    {"CommaMode", kAll, "else,then,when"},
    {"ConvertFunction", kAll, "convert"},
    {"CastFunction", kAll, "cast"},
    {"MatchedMode", kAll, "matched"},
    {"IgnoreFunc", kAll, "identity"},
    {"EndMode", kAll, "end"},
    {"SetMode", kAll, "set"},
    {"TriggerOnNameMode", kAll, "all,database"},
    {"TriggerActionMode", kAll, "after"},
    {"TriggerActionMode", kS, "instead"},
    {"BeginMode", kAll, "begin"},
    {"ColumnEncMode", kS, "column"},
    {"ColumnEncKeyMode", kS, "column_encryption_key"},
    {"EncryptedMode", kS, "encrypted"},
    {"PrintMode", kS, "print"},
    {"GeneratedMode", kS, "generated"},
    {"MaskedMode", kS, "masked"},
    {"CheckMode", kAll, "check"},
    {"CollateMode", kAll, "collate"},
    {"ConstraintMode", kAll, "constraint"},
    {"CursorMode", kAll, "cursor"},
    {"DeclareFunction", kAll, "declare"},
    {"DefaultMode", kAll, "default"},
    {"UnionMode", kAll, "except,union"},
    {"ApplyMode", kS, "apply"},
    {"ContentMode", kS, "content,document"},
    {"ExternalMode", kS, "external"},
    {"ExecMode", kS, "exec"},
    {"ExecMode", kAll, "execute"},
    {"IncludeMode", kS, "include"},
    {"SynonymMode", kS, "synonym"},
    {"ContractMode", kS, "binding,contract,route"},
    {"QueueMode", kS, "queue"},
    {"ServiceMode", kS, "service,message"},
    {"FetchMode", kAll, "fetch"},
    {"ForMode", kAll, "for"},
    {"FullTextMode", kAll, "fulltext"},
    {"IndexMode", kAll, "index"},
    {"TopMode", kS, "top"},
    {"TiesMode", kS, "ties"},
    {"NextMode", kS, "next"},
    {"PartitionsMode", kS, "partitions"},
    {"PeriodMode", kS, "period"},
    {"XMLMode", kS, "xml"},
    {"PrimaryKey", kAll, "primary"},
    {"ReferencesMode", kAll, "references"},
    {"MakeRefMode", kO, "make_ref"},
    {"ContainsTableFunction", kAll, "freetexttable"},
    {"ContainsTableFunction", kS,
     "semantickeyphrasetable,semanticsimilaritytable,semanticsimilaritydetailstable"},
    {"SecurityPolicyMode", kS, "security"},
    {"UnderMode", kO, "under"},
    {"RemoteMode", kAll, "remote"},
    {"SystemFunction", kAll,
     "abs,acos,app_name,applock_mode,applock_test,ascii,asin,atan,atn2,avg,ceiling,charindex,"
     "checksum,coalesce,cos,cot,count,datediff,datename,datepart,datetime2fromparts,"
     "datetimefromparts,datetimeoffsetfromparts,day,db_id,db_name,decryptbyasymkey,"
     "decryptbycert,decryptbykey,decryptbykeyautoasymkey,decryptbykeyautocert,"
     "decryptbypassphrase,degrees,dense_rank,difference,encryptbyasymkey,encryptbycert,"
     "encryptbykey,encryptbypassphrase,eomonth,exp,exists,floor,first_value,format,"
     "formatmessage,getansinull,grouping,grouping_id,hashbytes,isdate,isjson,isnumeric,"
     "is_member,isnull,last_value,lead,len,log,log10,lower,ltrim,max,min,month,nullif,pi,power,"
     "radians,rand,replace,replicate,reverse,round,rtrim,system_time,sin,"
     "smalldatetimefromparts,soundex,space,sqrt,square,stats_date,stdev,stdevp,str,stuff,"
     "substring,sum,system_user,sysutcdatetime,tan,timefromparts,todatetimeoffset,upper,var,"
     "varray,varp,year"},
    // "iif" and "indexkey_property" are two functions; they are registered apart.
    {"SystemFunction", kS,
     "assemblyproperty,asymkey_id,asymkeyproperty,binary_checksum,certencoded,certprivatekey,"
     "certproperty,cert_id,checksum_agg,choose,collationproperty,columnproperty,"
     "columns_updated,col_length,col_name,connectionproperty,context_info,count_big,"
     "crypt_gen_random,cume_dist,current_request_id,current_user,cursor_status,"
     "databaseproperty,databasepropertyex,database_principal_id,datalength,dateadd,"
     "datefromparts,error_line,error_message,error_number,error_procedure,error_severity,"
     "error_state,eventdata,filegroupproperty,filegroup_id,filegroup_name,fileproperty,file_id,"
     "file_idex,file_name,fn_helpcollations,fn_listextendedproperty,fn_servershareddrives,"
     "fn_trace_geteventinfo,fn_trace_getfilterinfo,fn_trace_getinfo,fn_trace_gettable,"
     "fn_virtualfilestats,fulltextcatalogproperty,fulltextserviceproperty,getdate,getutcdate,"
     "sysdatetime,sysdatetimeoffset,get_filestream_transaction_context,has_dbaccess,"
     "has_perms_by_name,host_id,host_name,ident_current,ident_incr,ident_seed,iif,"
     "indexkey_property,indexproperty,index_col,is_objectsigned,is_rolemember,"
     "is_srvrolemember,json_query,json_modify,json_value,key_guid,key_id,key_name,lag,"
     "loginproperty,min_active_rowversion,newid,newsequentialid,ntile,objectproperty,"
     "objectpropertyex,object_definition,object_id,object_name,object_schema_name,"
     "original_db_name,original_login,parse,parsename,patindex,percentile_cont,percentile_disc,"
     "percent_rank,permissions,publishingservername,pwdencrypt,pwdcompare,quotename,raiserror,"
     "rank,rowcount_big,row_number,schema_id,schema_name,scope_identity,serverproperty,"
     "sessionproperty,session_user,sign,signbyasymkey,signbycert,sql_variant_property,"
     "suser_sid,suser_sname,symkeyproperty,switchoffset,tertiary_weights,textptr,textvalid,"
     "trigger_nestlevel,try_convert,try_parse,typeproperty,type_id,type_name,unicode,user_id,"
     "user_name,verifysignedbycert,verifysignedbyasymkey,xact_state"},
    {"SystemFunction", kM,
     "date_add,curdate,curtime,current_date,current_time,current_timestamp,now,sysdate,"
     "utc_date,utc_time,utc_timestamp"},
    {"SystemFunction", kO,
     "curdate,curtime,current_date,current_time,current_timestamp,now,sysdate,utc_date,"
     "utc_time,utc_timestamp"},
    {"IgnoreToken", kAll,
     "catch,server,change_tracking,enable,language,left,open,off,optimize,outer,partition,asc,"
     "block,by,continue,commit,cross,current,desc,distinct,first,filter,full,hash,inner,status,"
     "right,rollback,row,try,unique,varying"},
    {"IgnoreToken", kS,
     "search,authorization,absolute,optimistic,prior,percent,break,clustered,nonclustered,cycle,"
     "forward_only,hidden,increment,activation,anonymous,filestream,max_queue_readers,"
     "retention,procedure_name,poison_message_handling,relative,rowguidcol,rescan,persisted,"
     "sample,readonly,fullscan"},
    {"IgnoreToken", kM, "read_only"},
    {"IgnoreToken", kO, "force"},
    {"BlankMode", kAll, "schema,role,master,database,aggregate"},
    {"BlankMode", kS,
     "catalog,route,rule,endpoint,assembly,asymmetric,symmetric,availability,broker,"
     "cryptographic,certificate"},
};

const char* const kSetOptions =
    "DATEFIRST,DATEFORMAT,DEADLOCK_PRIORITY,LOCK_TIMEOUT,CONCAT_NULL_YIELDS_NULL,"
    "CURSOR_CLOSE_ON_COMMIT,FIPS_FLAGGER,IDENTITY_INSERT,LANGUAGE,OFFSETS,QUOTED_IDENTIFIER,"
    "ARITHABORT,ARITHIGNORE,FMTONLY,NOCOUNT,NOEXEC,NUMERIC_ROUNDABORT,PARSEONLY,"
    "QUERY_GOVERNOR_COST_LIMIT,ROWCOUNT,TEXTSIZE,ANSI_DEFAULTS,ANSI_NULL_DFLT_OFF,"
    "ANSI_NULL_DFLT_ON,ANSI_NULLS,ANSI_PADDING,ANSI_WARNINGS,FORCEPLAN,SHOWPLAN_ALL,"
    "SHOWPLAN_TEXT,SHOWPLAN_XML,STATISTICS,IMPLICIT_TRANSACTIONS,REMOTE_PROC_TRANSACTIONS,"
    "TRANSACTION,ISOLATION,LEVEL,XACT_ABORT,";

const char* const kSQLServerTypes =
    "bigint,binary,bit,char,character,date,datetime,datetime2,datetimeoffset,dec,decimal,float,"
    "image,int,hierarchyid,integer,money,nchar,ntext,numeric,nvarchar,real,rowversion,"
    "smalldatetime,smallint,smallmoney,sql_variant,sysname,text,time,timestamp,tinyint,"
    "uniqueidentifier,varbinary,varchar,xml";
// Oracle's multi-word types keep their inner blanks, so this list is split at commas only.
const char* const kOracleTypes =
    "binary_float,binary_double,bfile,blob,clob,long,long raw,nclob,raw,char,nchar,nvarchar2,"
    "number,varchar,varchar2,interval year,interval day,date,datetime,timestamp,"
    "timestamp with time zone,timestamp with local time zone,rowid,urowid,universal rowid,"
    "xmltype,float";
const char* const kMySQLTypes =
    "bigint,binary,bit,blob,char,date,datetime,dec,decimal,double,double precision,enum,fixed,"
    "float,int,integer,longblob,longtext,mediumblob,mediumint,mediumtext,num,numeric,set,"
    "smallint,text,tinyblob,tinyint,tinytext,time,timestamp,varbinary,varchar";

const char* const kPostgresTypes =
    "bigint,bigserial,bit,bool,boolean,box,bpchar,bytea,char,character,cidr,circle,date,"
    "datemultirange,daterange,dec,decimal,double,float,float4,float8,inet,int,int2,int4,int4range,"
    "int8,int8range,integer,interval,json,jsonb,jsonpath,line,lseg,macaddr,macaddr8,money,name,"
    "numeric,numrange,oid,path,pg_lsn,point,polygon,real,regclass,regproc,regtype,serial,serial2,"
    "serial4,serial8,smallint,smallserial,text,time,timestamp,timestamptz,timetz,tsquery,"
    "tsrange,tstzrange,tsvector,txid_snapshot,uuid,varbit,varchar,xml";

unsigned DialectBit(TLoadType Lang) {
  switch (Lang) {
  case TLoadType::ltSQLServer:
    return kS;
  case TLoadType::ltOracle:
    return kO;
  case TLoadType::ltMySQL:
    return kM;
  case TLoadType::ltPostgres:
    return kP;
  }
  return kS;
}

int LangIndex(TLoadType Lang) {
  switch (Lang) {
  case TLoadType::ltSQLServer:
    return 0;
  case TLoadType::ltOracle:
    return 1;
  case TLoadType::ltMySQL:
    return 2;
  case TLoadType::ltPostgres:
    return 3;
  }
  return 0;
}

std::vector<std::string> SplitCommas(std::string_view Text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : Text) {
    if (c == ',') {
      words.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty())
    words.push_back(current);
  return words;
}

struct TTables {
  std::vector<std::string> HandlerNames;
  std::array<TDialectKeywords, 4> Keywords;
  std::array<std::unordered_map<std::string, std::string>, 4> Reserved;
  std::array<std::vector<std::string>, 4> SetOptions;
  std::array<std::unordered_set<std::string>, 4> Types;

  TTables() {
    std::unordered_map<std::string, int> handler_index;
    for (const TKeywordGroup& group : kGroups) {
      auto [it, added] = handler_index.try_emplace(group.Handler, int(HandlerNames.size()));
      if (added)
        HandlerNames.emplace_back(group.Handler);
      for (const TLoadType lang : {TLoadType::ltSQLServer, TLoadType::ltOracle,
                                   TLoadType::ltMySQL, TLoadType::ltPostgres}) {
        if ((group.Dialects & DialectBit(lang)) == 0)
          continue;
        TDialectKeywords& table = Keywords[LangIndex(lang)];
        for (std::string& word : SplitCommas(group.Words)) {
          table.Lookup.try_emplace(word, it->second);
          table.Entries.push_back(TKeywordEntry{std::move(word), it->second});
        }
      }
    }
    for (const TLoadType lang : {TLoadType::ltSQLServer, TLoadType::ltOracle,
                                 TLoadType::ltMySQL, TLoadType::ltPostgres}) {
      const int index = LangIndex(lang);
      for (const std::string& word : ParseReservedWordList(ReservedWordText(lang)))
        Reserved[index].try_emplace(LowerCaseAscii(word), word);
      if (lang == TLoadType::ltSQLServer)
        SetOptions[index] = SplitCommas(kSetOptions), SetOptions[index].push_back("");
      const char* types = lang == TLoadType::ltSQLServer ? kSQLServerTypes
                          : lang == TLoadType::ltOracle  ? kOracleTypes
                          : lang == TLoadType::ltPostgres ? kPostgresTypes
                                                         : kMySQLTypes;
      for (std::string& word : SplitCommas(types))
        Types[index].insert(std::move(word));
    }
  }
};

const TTables& Tables() {
  static const TTables tables;
  return tables;
}

} // namespace

std::vector<std::string> ParseReservedWordList(std::string_view Text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : Text) {
    if (c == ' ')
      continue;
    if (c == ',') {
      if (!current.empty())
        words.push_back(std::move(current));
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty())
    words.push_back(std::move(current));
  return words;
}

const std::vector<std::string>& DependHandlerNames() { return Tables().HandlerNames; }

const TDialectKeywords& DependKeywords(TLoadType Lang) {
  return Tables().Keywords[LangIndex(Lang)];
}

std::string_view ReservedWordText(TLoadType Lang) {
  switch (Lang) {
  case TLoadType::ltSQLServer:
    return kSQLServerReservedWords;
  case TLoadType::ltOracle:
    return kOracleReservedWords;
  case TLoadType::ltMySQL:
  case TLoadType::ltPostgres:
    return kMySQLReservedWords;
  }
  return kSQLServerReservedWords;
}

const std::unordered_map<std::string, std::string>& ReservedWordMap(TLoadType Lang) {
  return Tables().Reserved[LangIndex(Lang)];
}

const std::vector<std::string>& SetOptionWords(TLoadType Lang) {
  return Tables().SetOptions[LangIndex(Lang)];
}

const std::unordered_set<std::string>& SystemDataTypes(TLoadType Lang) {
  return Tables().Types[LangIndex(Lang)];
}

} // namespace orv
