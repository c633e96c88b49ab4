#include "mapping/body_statement.h"

#include "core/text_compare.h"
#include "mapping/routine_text.h"

namespace orv {

// The reserved words that begin a SQL Server statement. WITH and THROW are not among them:
// SQL Server wants the statement before them ended with ";" already.
static constexpr std::string_view kStatementWords =
    "select,insert,update,delete,merge,set,declare,return,exec,execute,print,raiserror,waitfor,"
    "rollback,commit,save,break,continue,goto,open,close,fetch,deallocate,truncate,create,drop,"
    "alter,grant,revoke,deny,use,kill,dbcc,bulk,readtext,writetext,updatetext,reconfigure,"
    "checkpoint,backup,restore,revert,setuser,shutdown";

bool IsStatementWord(std::string_view Word) { return IsOneOfWords(Word, kStatementWords); }

bool TBodyStatement::StartsStatement(std::string_view Word, TTokenBreak Break,
                                     int Depth) const {
  if (!IsOpen() || Depth > FDepth || !IsStatementWord(Word))
    return false;
  const std::string word = LowerCaseAscii(Word);
  const auto is = [&word](std::string_view Words) { return IsOneOfWords(word, Words); };
  const auto last_is = [this](std::string_view Words) { return IsOneOfWords(FLast, Words); };
  if (word == "update" && Break == TTokenBreak::tbOpenBracket)
    return false; // UPDATE(column) asks a trigger whether the column changed
  // A MERGE holds INSERT, UPDATE and DELETE in its branches and ends with ";" of its own.
  if (FFirst == "merge")
    return false;
  // WITH GRANT OPTION, WITH ROLLBACK IMMEDIATE, WITH EXECUTE AS ...
  if (FLast == "with")
    return false;
  // The privileges of GRANT SELECT, INSERT ON t TO u.
  if (IsOneOfWords(FFirst, "grant,revoke,deny") && !FGranteeSeen)
    return false;
  if (FFirst == "alter" && is("alter,drop,set"))
    return false;
  if (FFirst == "with" && !FMainSeen && is("select,insert,update,delete,merge"))
    return false;
  if (FFirst == "insert" && !FSourceSeen && is("select,exec,execute"))
    return false;
  if (FFirst == "bulk" && word == "insert")
    return false;
  if (FFirst == "update" && !FSetSeen && word == "set")
    return false;
  if (word == "select" && last_is("union,all,except,intersect,for"))
    return false;
  // ON DELETE CASCADE, ON UPDATE SET NULL, FOR UPDATE of a cursor's query.
  if (is("update,delete") && last_is("on,for"))
    return false;
  if (word == "set" && last_is("delete,update"))
    return false;
  if (word == "merge" && last_is("inner,left,right,full,outer"))
    return false; // a join hint
  if (word == "fetch" && last_is("row,rows"))
    return false; // OFFSET n ROWS FETCH NEXT m ROWS ONLY
  return true;
}

bool TBodyStatement::TakesIf() const {
  return IsOpen() && IsOneOfWords(FFirst, "drop,alter") &&
         IsOneOfWords(FLast, "table,view,procedure,proc,function,trigger,index,schema,type,"
                             "sequence,synonym,default,rule,statistics,column,constraint");
}

void TBodyStatement::Take(std::string& Output, std::string_view Element, bool IsWord,
                          TTokenBreak Break, int Depth) {
  if (FLabelAt != std::string::npos) {
    if (Element == ":")
      FLabelAt = std::string::npos; // schema::name, type::method: no label
    else
      End(Output); // the statement ends before the label, which belongs to none
  }
  if (IsWord && StartsStatement(Element, Break, Depth))
    End(Output);
  const std::string element = LowerCaseAscii(Element);
  if (!IsOpen()) {
    Reset();
    FAt = Output.size();
    FDepth = Depth;
    FFirst = IsWord ? element : std::string();
  } else if (IsWord && Depth <= FDepth) {
    const auto is = [&element](std::string_view Words) { return IsOneOfWords(element, Words); };
    if (FFirst == "insert" && is("select,values,exec,execute,default"))
      FSourceSeen = true;
    else if (FFirst == "update" && element == "set")
      FSetSeen = true;
    else if (FFirst == "with" && is("select,insert,update,delete,merge"))
      FMainSeen = true;
    else if (is("to,from"))
      FGranteeSeen = true;
  }
  if (Element == ":" && FLastIsWord && Depth <= FDepth)
    FLabelAt = FLastAt;
  FLast = element;
  FLastIsWord = IsWord;
  FLastAt = Output.size();
  if (Element == ";" || Break == TTokenBreak::tbSemiColon)
    Reset(); // the statement has its ";"
}

void TBodyStatement::End(std::string& Output) {
  if (IsOpen() && FAt <= Output.size())
    EndStatementAt(Output, FAt, FLabelAt);
  Reset();
}

void TBodyStatement::Open(size_t At, std::string_view Word, int Depth) {
  Reset();
  FAt = At;
  FDepth = Depth;
  FFirst = LowerCaseAscii(Word);
  FLast = FFirst;
  FLastIsWord = true;
  FLastAt = At;
}

void TBodyStatement::Reset() { *this = TBodyStatement(); }

} // namespace orv
