// The reference peer of the storage interop tests: the game's record classes as the original C# code
// declares them, serialised by the runtime's own BinaryFormatter (Mono). Compiled by the tests' CMake
// setup into an assembly named "Ringshot" (and once more as "Assembly-CSharp", standing in for a save of
// an older build whose library had another name).
//
//   mono Ringshot.exe write      one line per reference case: name, kind, form, shared, base64, values
//   mono Ringshot.exe read       reads "kind<TAB>base64" lines, prints "OK<TAB>values" or "ERROR<TAB>message"
//   mono Ringshot.exe sort       List<T>.Sort orders of tie-heavy inputs
//   mono Ringshot.exe ops        List<T> capacity/size/version after a script of operations
//   mono Ringshot.exe bench N    per record kind: ns per round trip of its stored Base64 text, the text
//
// "values" is a canonical text that the C++ side computes the same way (see InteropTest.cpp): strings as
// UTF-8 with bytes outside [A-Za-z0-9 /:._-] as %HH, floats as their bit pattern, lists with
// capacity/size/version.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class BlockSetData {
    public int _coinCount = 0;
    public List<string> UnlockedBlockList = new List<string>();
    public string _selectedBlockName = "Cube";
}

[Serializable]
public struct SettingData {
    public float MusicVolume;
    public float SFXVolume;
    public SettingData(float music, float sfx) { MusicVolume = music; SFXVolume = sfx; }
}

[Serializable]
public class RankingData {
    public string name;
    public int score;
    public float playtime;
    public string date;
    public RankingData(string _name, int _score, float _playtime, string _date) {
        name = _name; score = _score; playtime = _playtime; date = _date;
    }
}

[Serializable]
public class PuzzleRankingData {
    public List<RankingData> Datas = new List<RankingData>();

    public static int CompareRanking(RankingData r1, RankingData r2) {
        if (r1.score < r2.score) return 1;
        if (r1.score > r2.score) return -1;
        if (r1.playtime < r2.playtime) return 1;
        if (r1.playtime > r2.playtime) return -1;
        return 0;
    }

    public int writeData(RankingData data) {
        Datas.Add(data);
        Datas.Sort(CompareRanking);
        int rank = Datas.IndexOf(data);
        if (Datas.Count > 10) Datas.RemoveRange(10, Datas.Count - 10);
        return rank;
    }

    public void makeDummyCount(int count, bool sharedDate) {
        while (Datas.Count < count) {
            string date = sharedDate ? "2017/3/5" : string.Format("{0}/{1}/{2}", 2017, 3, 5);
            Datas.Add(new RankingData("DOZ1", 0, 0, date));
        }
    }
}

public static class Peer {
    class Case {
        public string Name; public string Kind; public object Value; public bool Shared;
        public Case(string name, string kind, object value, bool shared) { Name = name; Kind = kind; Value = value; Shared = shared; }
    }

    static string Esc(string s) {
        if (s == null) return "<null>";
        var sb = new StringBuilder();
        foreach (byte b in Encoding.UTF8.GetBytes(s)) {
            char c = (char)b;
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || " /:._-".IndexOf(c) >= 0;
            if (plain) sb.Append(c); else sb.Append('%').Append(b.ToString("X2"));
        }
        return sb.ToString();
    }

    static string Bits(float f) { return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }

    static string State<T>(List<T> list) {
        var items = typeof(List<T>).GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance);
        var version = typeof(List<T>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
        return ((Array)items.GetValue(list)).Length + "/" + list.Count + "/" + version.GetValue(list);
    }

    static string Row(RankingData r) {
        return "name=" + Esc(r.name) + " score=" + r.score + " playtime=" + Bits(r.playtime) + " date=" + Esc(r.date);
    }

    static string Canonical(object value) {
        if (value is BlockSetData) {
            var b = (BlockSetData)value;
            var names = new List<string>();
            foreach (var n in b.UnlockedBlockList) names.Add(Esc(n));
            return "coins=" + b._coinCount + " list=" + State(b.UnlockedBlockList) + "[" + string.Join(",", names) + "] selected=" + Esc(b._selectedBlockName);
        }
        if (value is SettingData) {
            var s = (SettingData)value;
            return "music=" + Bits(s.MusicVolume) + " sfx=" + Bits(s.SFXVolume);
        }
        if (value is RankingData) return Row((RankingData)value);
        if (value is PuzzleRankingData) {
            var p = (PuzzleRankingData)value;
            var rows = new List<string>();
            foreach (var r in p.Datas) rows.Add("{" + Row(r) + "}");
            return "datas=" + State(p.Datas) + "[" + string.Join(";", rows) + "]";
        }
        return "unknown " + value.GetType();
    }

    static BlockSetData Shop(int coins, string selected, params string[] names) {
        var b = new BlockSetData();
        b._coinCount = coins;
        foreach (var n in names) b.UnlockedBlockList.Add(n);
        b._selectedBlockName = selected;
        return b;
    }

    static readonly string[] Letters = { "A", "B", "C", "D", "E", "F", "G", "H", "I" };
    static readonly string[] NamePool = { "AAA", "BBB", "CCC" };
    static readonly string[] DatePool = { "2017/3/5", "2018/12/31" };

    static PuzzleRankingData Rows(int count) {
        var p = new PuzzleRankingData();
        for (int i = 0; i < count; i++)
            p.Datas.Add(new RankingData(NamePool[i % 3], 100 - i * 7, i * 1.5f, DatePool[i % 2]));
        return p;
    }

    static PuzzleRankingData Ties(int count, int keys) {
        var p = new PuzzleRankingData();
        for (int i = 0; i < count; i++)
            p.Datas.Add(new RankingData(Letters[i % 9] + i, (i * 7) % keys * 10, (i % 2) * 0.5f, "2017/3/5"));
        p.Datas.Sort(PuzzleRankingData.CompareRanking);
        return p;
    }

    static List<Case> Cases() {
        var c = new List<Case>();
        c.Add(new Case("bs_default", "BlockSetData", new BlockSetData(), true));
        c.Add(new Case("bs_example", "BlockSetData", Shop(5, "Cube", "Cube"), true));
        c.Add(new Case("bs_dups", "BlockSetData", Shop(3, "Blue", "Red", "Red", "Blue", "Red"), true));
        foreach (int n in new[] { 4, 5, 8, 9 }) {
            var names = new string[n];
            Array.Copy(Letters, names, n);
            c.Add(new Case("bs_cap" + n, "BlockSetData", Shop(n, names[n - 1], names), true));
        }
        {
            var b = Shop(6, "g", "a", "b", "c", "d", "e", "f");
            b.UnlockedBlockList.RemoveAt(1);
            b.UnlockedBlockList.Remove("d");
            b.UnlockedBlockList.Remove("missing");
            b.UnlockedBlockList.Insert(0, "z");
            b.UnlockedBlockList.RemoveRange(1, 2);
            b.UnlockedBlockList.Sort(string.CompareOrdinal);
            b.UnlockedBlockList.Add("g");
            c.Add(new Case("bs_ops", "BlockSetData", b, true));
        }
        {
            var b = Shop(0, "Cube", "x", "y", "z");
            b.UnlockedBlockList.Clear();
            c.Add(new Case("bs_cleared", "BlockSetData", b, true));
        }
        c.Add(new Case("bs_unicode", "BlockSetData", Shop(42, "ブロック", "ブロック", "Ünïcödé", "😀"), true));
        c.Add(new Case("bs_max", "BlockSetData", Shop(int.MaxValue, "Cube", "Cube"), true));
        c.Add(new Case("bs_min", "BlockSetData", Shop(int.MinValue, "Cube"), true));
        c.Add(new Case("bs_empty_strings", "BlockSetData", Shop(1, "", "", ""), true));
        c.Add(new Case("bs_separate", "BlockSetData",
                       Shop(2, new string("Cube".ToCharArray()), "Cube", new string("Cube".ToCharArray())), false));

        c.Add(new Case("sd_half", "SettingData", new SettingData(0.5f, 1f), true));
        c.Add(new Case("sd_zero", "SettingData", new SettingData(0f, 0f), true));
        c.Add(new Case("sd_max", "SettingData", new SettingData(float.MaxValue, float.Epsilon), true));
        c.Add(new Case("sd_neg", "SettingData", new SettingData(-0.0f, -float.MaxValue), true));
        c.Add(new Case("sd_nonfinite", "SettingData", new SettingData(float.NaN, float.PositiveInfinity), true));
        c.Add(new Case("sd_fractions", "SettingData", new SettingData(1f / 3f, 0.1f), true));
        c.Add(new Case("sd_neginf", "SettingData", new SettingData(float.NegativeInfinity, 1.17549435e-38f), true));

        c.Add(new Case("rd_basic", "RankingData", new RankingData("ABCD", 120, 65.5f, "2017/3/5"), true));
        c.Add(new Case("rd_min", "RankingData", new RankingData("", int.MinValue, -float.MaxValue, ""), true));
        c.Add(new Case("rd_max", "RankingData", new RankingData("ZZZZ", int.MaxValue, float.Epsilon, "9999/12/31"), true));
        c.Add(new Case("rd_unicode", "RankingData", new RankingData("ゆうしゃ", 7, 59.999f, "2017/3/5"), true));
        c.Add(new Case("rd_long", "RankingData", new RankingData(new string('x', 300), 1, 2f, "d"), true));
        c.Add(new Case("rd_same", "RankingData", new RankingData("X", 1, 1f, "X"), true));
        c.Add(new Case("rd_separate", "RankingData", new RankingData("N", 1, 1f, new string("N".ToCharArray())), false));
        c.Add(new Case("rd_nodata", "RankingData", new RankingData("NODATA", 0, 0f, "2017/3/5"), true));

        c.Add(new Case("pr_empty", "PuzzleRankingData", new PuzzleRankingData(), true));
        foreach (int n in new[] { 4, 5, 8, 9 }) c.Add(new Case("pr_rows" + n, "PuzzleRankingData", Rows(n), true));
        {
            var p = new PuzzleRankingData();
            p.makeDummyCount(10, false);
            c.Add(new Case("pr_dummy10_game", "PuzzleRankingData", p, false));
        }
        {
            var p = new PuzzleRankingData();
            p.makeDummyCount(10, true);
            c.Add(new Case("pr_dummy10", "PuzzleRankingData", p, true));
        }
        {
            var p = new PuzzleRankingData();
            p.makeDummyCount(10, true);
            p.writeData(new RankingData("ABCD", 120, 65.5f, "2017/3/5"));
            p.writeData(new RankingData("EFGH", 0, 10f, "2017/3/6"));
            p.writeData(new RankingData("IJKL", 120, 65.5f, "2017/3/7"));
            p.writeData(new RankingData("MNOP", -1, 99f, "2017/3/8"));
            c.Add(new Case("pr_write", "PuzzleRankingData", p, true));
        }
        c.Add(new Case("pr_ties12", "PuzzleRankingData", Ties(12, 3), true));
        c.Add(new Case("pr_ties40", "PuzzleRankingData", Ties(40, 4), true));
        {
            var p = Rows(5);
            var third = p.Datas[2];
            p.Datas.RemoveAt(0);
            p.Datas.Remove(third);
            p.Datas.Insert(1, new RankingData("INS", 5, 5f, "2017/3/5"));
            c.Add(new Case("pr_removed", "PuzzleRankingData", p, true));
        }
        {
            var p = new PuzzleRankingData();
            p.Datas.Add(new RankingData("ゆうしゃ", int.MinValue, float.NaN, "2017/3/5"));
            p.Datas.Add(new RankingData("Ünï", int.MaxValue, float.PositiveInfinity, "—"));
            p.Datas.Add(new RankingData("😀", 0, -0.0f, "2017/3/5"));
            c.Add(new Case("pr_extreme", "PuzzleRankingData", p, true));
        }
        return c;
    }

    static byte[] Serialize(object value, bool whole) {
        var ms = new MemoryStream();
        new BinaryFormatter().Serialize(ms, value);
        return whole ? ms.GetBuffer() : ms.ToArray();
    }

    static object Deserialize(string kind, byte[] bytes) {
        object value = new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        switch (kind) {
            case "BlockSetData": return (BlockSetData)value;
            case "SettingData": return (SettingData)value;
            case "RankingData": return (RankingData)value;
            case "PuzzleRankingData": return (PuzzleRankingData)value;
        }
        throw new ArgumentException("unknown kind " + kind);
    }

    static void Write() {
        foreach (var c in Cases()) {
            var forms = c.Kind == "RankingData" ? new[] { "exact", "whole" } : new[] { "exact" };
            foreach (var form in forms) {
                var bytes = Serialize(c.Value, form == "whole");
                Console.WriteLine(string.Join("\t", c.Name, c.Kind, form, c.Shared ? "shared" : "separate",
                                              Convert.ToBase64String(bytes), Canonical(c.Value)));
            }
        }
    }

    static void Read() {
        string line;
        while ((line = Console.In.ReadLine()) != null) {
            if (line.Length == 0) continue;
            var parts = line.Split('\t');
            try {
                Console.WriteLine("OK\t" + Canonical(Deserialize(parts[0], Convert.FromBase64String(parts[1]))));
            } catch (Exception e) {
                Console.WriteLine("ERROR\t" + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
            }
        }
    }

    // The same generator as the C++ side: keys with many ties, tags in input order.
    static void Sort() {
        foreach (int n in new[] { 2, 3, 4, 7, 16, 17, 18, 31, 64, 100, 257, 1000 }) {
            uint state = (uint)n;
            var keys = new int[n];
            int mod = Math.Max(1, n / 4);
            for (int i = 0; i < n; i++) { state = state * 1103515245u + 12345u; keys[i] = (int)((state >> 16) % (uint)mod); }
            var tags = new List<int>();
            for (int i = 0; i < n; i++) tags.Add(i);
            tags.Sort((a, b) => keys[a].CompareTo(keys[b]));
            Console.WriteLine(n + ":" + string.Join(",", tags));
        }
    }

    static void Ops() {
        var l = new List<int>();
        var trace = new List<string>();
        Action<string> t = name => trace.Add(name + "=" + State(l));
        t("new");
        for (int i = 0; i < 5; i++) l.Add(i);
        t("add5");
        l.Insert(0, 9); t("insert0");
        l.Insert(l.Count, 8); t("insertEnd");
        l.RemoveAt(2); t("removeAt");
        l.Remove(3); t("removeFound");
        l.Remove(42); t("removeMissing");
        l.RemoveRange(1, 2); t("removeRange");
        l.RemoveRange(0, 0); t("removeRangeEmpty");
        l.Sort((a, b) => a.CompareTo(b)); t("sort");
        l.Reverse(); t("reverse");
        l[0] = 7; t("set");
        l.Clear(); t("clear");
        l.Clear(); t("clearEmpty");
        l.Sort((a, b) => a.CompareTo(b)); t("sortEmpty");
        for (int i = 0; i < 9; i++) l.Add(i);
        t("add9");
        l.TrimExcess(); t("trim");
        l.Add(1); t("addAfterTrim");
        l.RemoveRange(0, 8); t("removeRange8");
        l.TrimExcess(); t("trimSmall");
        Console.WriteLine(string.Join(" ", trace));
    }

    // The records of the storage benchmark (bench/storage/StorageBench.cpp), in their stored forms: a shop
    // with six skins, the settings, the best score (whole buffer) and a table of ten distinct rows.
    static object BenchRecord(string kind) {
        switch (kind) {
            case "BlockSetData": return Shop(1234, "Neko", "Cube", "Neko", "Stone", "Gold", "Candy", "Glass");
            case "SettingData": return new SettingData(0.8f, 0.6f);
            case "RankingData": return new RankingData("ABCD", 1234, 65.5f, "2017/3/5");
        }
        var table = new PuzzleRankingData();
        for (int i = 0; i < 10; i++)
            table.Datas.Add(new RankingData(NamePool[i % 3] + i, 1000 - i * 37, 30f + i * 1.25f, string.Format("{0}/{1}/{2}", 2017, 3, 5 + i)));
        return table;
    }

    // Per kind: the median of five batches of N/5 round trips of the stored text (Base64 decode,
    // deserialize, serialize, Base64 encode), after a warm-up; then the text itself.
    static void Bench(int iterations) {
        var formatter = new BinaryFormatter();
        foreach (var kind in new[] { "BlockSetData", "SettingData", "RankingData", "PuzzleRankingData" }) {
            bool whole = kind == "RankingData";
            string stored = Convert.ToBase64String(Serialize(BenchRecord(kind), whole));
            Func<string, string> roundTrip = text => {
                object value = formatter.Deserialize(new MemoryStream(Convert.FromBase64String(text)));
                var ms = new MemoryStream();
                formatter.Serialize(ms, value);
                return Convert.ToBase64String(whole ? ms.GetBuffer() : ms.ToArray());
            };
            if (roundTrip(stored) != stored) throw new InvalidOperationException(kind + " does not round-trip");
            int check = 0;
            for (int i = 0; i < Math.Max(200, iterations / 10); i++) check += roundTrip(stored).Length;
            int batch = Math.Max(1, iterations / 5);
            var batches = new List<double>();
            for (int b = 0; b < 5; b++) {
                var watch = Stopwatch.StartNew();
                for (int i = 0; i < batch; i++) check += roundTrip(stored).Length;
                watch.Stop();
                batches.Add(watch.Elapsed.TotalMilliseconds * 1e6 / batch);
            }
            batches.Sort();
            Console.WriteLine(kind + " " + batches[2].ToString("F1", System.Globalization.CultureInfo.InvariantCulture) +
                              " " + stored + " " + check);
        }
    }

    public static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        switch (args.Length > 0 ? args[0] : "") {
            case "write": Write(); return 0;
            case "read": Read(); return 0;
            case "sort": Sort(); return 0;
            case "ops": Ops(); return 0;
            case "bench": Bench(args.Length > 1 ? int.Parse(args[1]) : 20000); return 0;
        }
        Console.Error.WriteLine("usage: Peer.exe write|read|sort|ops|bench [N]");
        return 2;
    }
}
