#include "storage/RecordCodec.h"

#include <cassert>
#include <memory>

#include "storage/NrbfWriter.h"

namespace ringshot {

namespace {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::ClassObject;
using nrbf::Document;
using nrbf::ObjectId;
using nrbf::PrimitiveType;
using nrbf::Reference;
using nrbf::TypeInfo;
using nrbf::Value;

const std::string kLibrary{kRecordLibraryName};
const std::string kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kListPrefix = "System.Collections.Generic.List`1[[";

std::string listTypeName(const std::string& element, const std::string& library) {
    return kListPrefix + element + ", " + library + "]]";
}

// Whether `name` is the runtime's List<element> type name, whatever library and version the element's
// type name carries.
bool isListOf(const std::string& name, std::string_view element) {
    std::string_view n = name;
    if (n.substr(0, kListPrefix.size()) != kListPrefix) return false;
    n.remove_prefix(kListPrefix.size());
    if (n.substr(0, element.size()) != element) return false;
    n.remove_prefix(element.size());
    return !n.empty() && n.front() == ',' && n.size() >= 2 && n.substr(n.size() - 2) == "]]";
}

TypeInfo primitive(PrimitiveType type) {
    return TypeInfo{BinaryType::Primitive, type, {}, {}};
}
TypeInfo stringType() {
    return TypeInfo{BinaryType::String, PrimitiveType::Int32, {}, {}};
}
TypeInfo systemClass(std::string name) {
    return TypeInfo{BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
}
TypeInfo userClass(std::string name) {
    return TypeInfo{BinaryType::Class, PrimitiveType::Int32, std::move(name), kLibrary};
}

std::shared_ptr<const ClassInfo> makeInfo(std::string name, std::string library,
                                          std::vector<std::pair<std::string, TypeInfo>> members) {
    auto info = std::make_shared<ClassInfo>();
    info->name = std::move(name);
    info->library = std::move(library);
    std::vector<TypeInfo> types;
    for (auto& [member, type] : members) {
        info->memberNames.push_back(member);
        types.push_back(type);
    }
    info->memberTypes = std::move(types);
    return info;
}

const std::string& stringListName() {
    static const std::string name = listTypeName("System.String", kCoreLibrary);
    return name;
}
const std::string& rowListName() {
    static const std::string name = listTypeName("RankingData", kLibrary);
    return name;
}

const std::shared_ptr<const ClassInfo>& blockSetInfo() {
    static const auto info = makeInfo("BlockSetData", kLibrary,
                                      {{"_coinCount", primitive(PrimitiveType::Int32)},
                                       {"UnlockedBlockList", systemClass(stringListName())},
                                       {"_selectedBlockName", stringType()}});
    return info;
}
const std::shared_ptr<const ClassInfo>& stringListInfo() {
    static const auto info =
        makeInfo(stringListName(), "",
                 {{"_items", TypeInfo{BinaryType::StringArray, PrimitiveType::Int32, {}, {}}},
                  {"_size", primitive(PrimitiveType::Int32)},
                  {"_version", primitive(PrimitiveType::Int32)}});
    return info;
}
const std::shared_ptr<const ClassInfo>& settingInfo() {
    static const auto info = makeInfo(
        "SettingData", kLibrary,
        {{"MusicVolume", primitive(PrimitiveType::Single)}, {"SFXVolume", primitive(PrimitiveType::Single)}});
    return info;
}
const std::shared_ptr<const ClassInfo>& rowInfo() {
    static const auto info = makeInfo("RankingData", kLibrary,
                                      {{"name", stringType()},
                                       {"score", primitive(PrimitiveType::Int32)},
                                       {"playtime", primitive(PrimitiveType::Single)},
                                       {"date", stringType()}});
    return info;
}
const std::shared_ptr<const ClassInfo>& tableInfo() {
    static const auto info = makeInfo("PuzzleRankingData", kLibrary, {{"Datas", systemClass(rowListName())}});
    return info;
}
const std::shared_ptr<const ClassInfo>& rowListInfo() {
    static const auto info = makeInfo(rowListName(), "",
                                      {{"_items", userClass("RankingData[]")},
                                       {"_size", primitive(PrimitiveType::Int32)},
                                       {"_version", primitive(PrimitiveType::Int32)}});
    return info;
}

// Builds the object graph of a record; the writer renumbers the ids in the runtime's order.
class GraphBuilder {
public:
    ObjectId add(nrbf::Object object) {
        ObjectId id = next_++;
        doc_.objects.emplace(id, std::move(object));
        return id;
    }
    Value string(const std::string& value) { return Reference{add(nrbf::StringObject{value})}; }
    Value object(std::shared_ptr<const ClassInfo> info, std::vector<Value> values) {
        return Reference{add(ClassObject{std::move(info), std::move(values), false})};
    }

    template <class T, class ElementFn>
    Value list(const ManagedList<T>& list, const std::shared_ptr<const ClassInfo>& info, TypeInfo elementType,
               ElementFn element) {
        ArrayObject items;
        items.lengths = {list.capacity()};
        items.elementType = std::move(elementType);
        items.elements.reserve(static_cast<std::size_t>(list.capacity()));
        for (const T& item : list) items.elements.push_back(element(item));
        items.elements.resize(static_cast<std::size_t>(list.capacity()), Value{nrbf::Null{}});
        Value array = Reference{add(std::move(items))};
        return object(info, {array, nrbf::Primitive{list.size()}, nrbf::Primitive{list.version()}});
    }

    std::vector<std::uint8_t> finish(Value root, StreamForm form) {
        doc_.root = std::get<Reference>(root).id;
        auto bytes = nrbf::writeNrbf(doc_);
        assert(bytes.ok() && "a record graph the writer rejects is a bug in RecordCodec");
        if (!bytes) return {};
        return form == StreamForm::wholeBuffer ? wholeMemoryBuffer(std::move(bytes).value())
                                               : std::move(bytes).value();
    }

private:
    Document doc_;
    ObjectId next_ = 1;
};

Value rowValue(GraphBuilder& graph, const RankingData& row) {
    return graph.object(rowInfo(), {graph.string(row.name), nrbf::Primitive{row.score},
                                    nrbf::Primitive{row.playtime}, graph.string(row.date)});
}

// Reads the members of a record's graph, stopping at the first mismatch with its message.
class GraphReader {
public:
    explicit GraphReader(const Document& doc) : doc_(doc) {}

    const std::string& error() const { return error_; }

    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    const ClassObject* rootClass(std::string_view name) {
        const auto* object = doc_.find(doc_.root);
        const auto* cls = object ? std::get_if<ClassObject>(object) : nullptr;
        if (!cls || cls->info->name != name) {
            fail("the stream's root is not a " + std::string(name) + " record" +
                 (cls ? " (it is a '" + cls->info->name + "')" : ""));
            return nullptr;
        }
        return cls;
    }

    const Value* member(const ClassObject& cls, const std::string& name) {
        const Value* value = cls.member(name);
        if (!value) fail(cls.info->name + " has no member '" + name + "'");
        return value;
    }

    template <class T>
    bool primitiveMember(const ClassObject& cls, const std::string& name, T& out) {
        const Value* value = member(cls, name);
        if (!value) return false;
        const auto* p = std::get_if<nrbf::Primitive>(value);
        const T* v = p ? std::get_if<T>(p) : nullptr;
        if (!v) {
            return fail(cls.info->name + "." + name + " is not " +
                        (std::is_same_v<T, float> ? "a Single" : "an Int32") + " value");
        }
        out = *v;
        return true;
    }

    // `what` names the value for the error message; it is called only on failure.
    template <class What>
    bool stringValue(const Value& value, std::string& out, What what) {
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.clear();
            return true;
        }
        const auto* s = doc_.resolveString(value);
        if (!s) return fail(what() + " is not a string");
        out = s->value;
        return true;
    }

    bool stringMember(const ClassObject& cls, const std::string& name, std::string& out) {
        const Value* value = member(cls, name);
        return value && stringValue(*value, out, [&] { return cls.info->name + "." + name; });
    }

    // The list object of a member: checks its class, `_items`, `_size` and `_version`, and returns the
    // array and the list state.
    const ArrayObject* listMember(const ClassObject& cls, const std::string& name, std::string_view element,
                                  std::int32_t& size, std::int32_t& version) {
        const Value* value = member(cls, name);
        if (!value) return nullptr;
        auto what = [&] { return cls.info->name + "." + name; };
        const ClassObject* list = doc_.resolveClass(*value);
        if (!list || !isListOf(list->info->name, element)) {
            fail(what() + " is not a List of " + std::string(element));
            return nullptr;
        }
        const Value* items = member(*list, "_items");
        if (!items || !primitiveMember(*list, "_size", size) ||
            !primitiveMember(*list, "_version", version)) {
            return nullptr;
        }
        const ArrayObject* array = doc_.resolveArray(*items);
        if (!array || array->lengths.size() != 1 || !array->lowerBounds.empty()) {
            fail(what() + "._items is not a single-dimension array");
            return nullptr;
        }
        if (size < 0 || size > array->lengths[0]) {
            fail(what() + "._size " + std::to_string(size) + " does not fit its array of " +
                 std::to_string(array->lengths[0]));
            return nullptr;
        }
        return array;
    }

    bool row(const Value& value, RankingData& out, std::size_t index) {
        const ClassObject* cls = doc_.resolveClass(value);
        if (!cls || cls->info->name != "RankingData") {
            return fail("Datas[" + std::to_string(index) + "] is not a RankingData record");
        }
        return rowMembers(*cls, out);
    }

    bool rowMembers(const ClassObject& cls, RankingData& out) {
        return stringMember(cls, "name", out.name) && primitiveMember(cls, "score", out.score) &&
               primitiveMember(cls, "playtime", out.playtime) && stringMember(cls, "date", out.date);
    }

private:
    const Document& doc_;
    std::string error_;
};

template <class Record, class Fn>
Result<Record> readWith(std::span<const std::uint8_t> stream, const nrbf::ReadLimits& limits,
                        const char* kind, Fn fn) {
    auto doc = nrbf::readNrbf(stream, limits);
    if (!doc) return Error{std::string(kind) + ": " + doc.error().message};
    GraphReader reader(*doc);
    Record record;
    if (!fn(reader, *doc, record)) return Error{std::string(kind) + ": " + reader.error()};
    return record;
}

}  // namespace

std::vector<std::uint8_t> wholeMemoryBuffer(std::vector<std::uint8_t> stream) {
    // The formatter writes at most 256 bytes at a time, so the runtime's MemoryStream capacity goes
    // 256, 512, 1024, ...: the first power-of-two multiple of 256 that holds the stream.
    std::size_t capacity = 256;
    while (capacity < stream.size()) capacity *= 2;
    stream.resize(capacity, 0);
    return stream;
}

std::vector<std::uint8_t> writeRecordStream(const BlockSetData& record, StreamForm form) {
    GraphBuilder graph;
    Value list = graph.list(record.UnlockedBlockList, stringListInfo(),
                            TypeInfo{BinaryType::String, PrimitiveType::Int32, {}, {}},
                            [&](const std::string& name) { return graph.string(name); });
    Value root = graph.object(
        blockSetInfo(), {nrbf::Primitive{record._coinCount}, list, graph.string(record._selectedBlockName)});
    return graph.finish(root, form);
}

std::vector<std::uint8_t> writeRecordStream(const SettingData& record, StreamForm form) {
    GraphBuilder graph;
    Value root =
        graph.object(settingInfo(), {nrbf::Primitive{record.MusicVolume}, nrbf::Primitive{record.SFXVolume}});
    return graph.finish(root, form);
}

std::vector<std::uint8_t> writeRecordStream(const RankingData& record, StreamForm form) {
    GraphBuilder graph;
    Value root = rowValue(graph, record);
    return graph.finish(root, form);
}

std::vector<std::uint8_t> writeRecordStream(const PuzzleRankingData& record, StreamForm form) {
    GraphBuilder graph;
    Value list = graph.list(record.Datas, rowListInfo(), userClass("RankingData"),
                            [&](const RankingData& row) { return rowValue(graph, row); });
    Value root = graph.object(tableInfo(), {list});
    return graph.finish(root, form);
}

template <>
Result<BlockSetData> readRecordStream<BlockSetData>(std::span<const std::uint8_t> stream,
                                                    const nrbf::ReadLimits& limits) {
    return readWith<BlockSetData>(
        stream, limits, "BlockSetData", [](GraphReader& in, const Document&, BlockSetData& out) {
            const ClassObject* root = in.rootClass("BlockSetData");
            if (!root || !in.primitiveMember(*root, "_coinCount", out._coinCount)) return false;
            std::int32_t size = 0, version = 0;
            const ArrayObject* items =
                in.listMember(*root, "UnlockedBlockList", "System.String", size, version);
            if (!items) return false;
            std::vector<std::string> names(static_cast<std::size_t>(size));
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!in.stringValue(items->elements[i], names[i],
                                    [i] { return "UnlockedBlockList[" + std::to_string(i) + "]"; })) {
                    return false;
                }
            }
            out.UnlockedBlockList =
                ManagedList<std::string>::restore(std::move(names), items->lengths[0], version);
            return in.stringMember(*root, "_selectedBlockName", out._selectedBlockName);
        });
}

template <>
Result<SettingData> readRecordStream<SettingData>(std::span<const std::uint8_t> stream,
                                                  const nrbf::ReadLimits& limits) {
    return readWith<SettingData>(
        stream, limits, "SettingData", [](GraphReader& in, const Document&, SettingData& out) {
            const ClassObject* root = in.rootClass("SettingData");
            return root && in.primitiveMember(*root, "MusicVolume", out.MusicVolume) &&
                   in.primitiveMember(*root, "SFXVolume", out.SFXVolume);
        });
}

template <>
Result<RankingData> readRecordStream<RankingData>(std::span<const std::uint8_t> stream,
                                                  const nrbf::ReadLimits& limits) {
    return readWith<RankingData>(stream, limits, "RankingData",
                                 [](GraphReader& in, const Document&, RankingData& out) {
                                     const ClassObject* root = in.rootClass("RankingData");
                                     return root && in.rowMembers(*root, out);
                                 });
}

template <>
Result<PuzzleRankingData> readRecordStream<PuzzleRankingData>(std::span<const std::uint8_t> stream,
                                                              const nrbf::ReadLimits& limits) {
    return readWith<PuzzleRankingData>(
        stream, limits, "PuzzleRankingData", [](GraphReader& in, const Document&, PuzzleRankingData& out) {
            const ClassObject* root = in.rootClass("PuzzleRankingData");
            if (!root) return false;
            std::int32_t size = 0, version = 0;
            const ArrayObject* items = in.listMember(*root, "Datas", "RankingData", size, version);
            if (!items) return false;
            std::vector<RankingData> rows(static_cast<std::size_t>(size));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (!in.row(items->elements[i], rows[i], i)) return false;
            }
            out.Datas = ManagedList<RankingData>::restore(std::move(rows), items->lengths[0], version);
            return true;
        });
}

}  // namespace ringshot
