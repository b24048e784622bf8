// Reference peer for the save-file tests: the runtime's own binary serialiser writes and reads
// the two records, driven by a small line format that the C++ side also speaks:
//
//   record GameData NAME        one block per record; NAME names the output file
//   member=value                bool 1/0, int decimal, string "null" or "s:HEX-UTF8",
//                               list "null" or "l:SIZE:VERSION:ITEMS" (ITEMS = the whole
//                               backing array as 0/1, which may be longer than SIZE)
//   end
//
// Commands:  write CASES OUTDIR  |  read FILE...  |  bench ITERATIONS CASES
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class GameManager {
  [Serializable]
  public class GameData {
    public bool isCompleted;
    public bool SavedIsHapticOn;
    public int savedColorNumber;
    public int savedUILevel;
    public int savedAreaColorNumber;
    public int savedPreviousScore;
    public int savedHighScore;
    public int savedRunsPlayed;
    public int savedCurrentLevel;
    public int savedActualCurrentLevel;
    public int savedLevelScore;
    public int savedCoinAmount;
    public bool savedHasRated;
    public string savedAbGroupAdsName;
    public int savedSkinPercentageUnlock;
    public List<bool> savedUnlockedBalls;
    public List<bool> savedUnlockedCharacters;
    public int savedCurrentCharacterUnlockedAmount;
    public int savedCurrentSelectedBallNumber;
    public int savedKeysAmount;
    public bool savedIsSoundOn = true;
    public int timesSaved;
    public int rewardedVideosWatched;
    public int savedPowerUpsUnlocked;
    public bool savedHasPowerUp;
  }
}

public class Cheats {
  [Serializable]
  public class CheatData {
    public bool savedCheatsEnabled;
    public bool savedUiCheatsActive;
    public bool savedAdsCheatsActive;
    public int savedCheatsPowerupNumber;
    public bool savedSkinsUnlockedCheatsActive;
    public int savedCheatsLevelNumber;
    public int savedCheatsAreaNumber;
    public int savedCheatsColorNumber;
    public int savedCheatsUILevelNumber;
    public bool savedKeysActive;
  }
}

public static class SavePeer {
  const BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Instance;
  static readonly FieldInfo ListItems = typeof(List<bool>).GetField("_items", Private);
  static readonly FieldInfo ListSize = typeof(List<bool>).GetField("_size", Private);
  static readonly FieldInfo ListVersion = typeof(List<bool>).GetField("_version", Private);

  static string Hex(string s) {
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static string Unhex(string h) {
    var bytes = new byte[h.Length / 2];
    for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(h.Substring(2 * i, 2), 16);
    return Encoding.UTF8.GetString(bytes);
  }

  static List<bool> MakeList(string text) {
    var parts = text.Split(':');
    int size = int.Parse(parts[1]);
    int version = int.Parse(parts[2]);
    string items = parts[3];
    // An empty list keeps the runtime's shared empty backing array, as a fresh List<bool> does.
    var list = new List<bool>();
    if (items.Length > 0) {
      var array = new bool[items.Length];
      for (int i = 0; i < items.Length; i++) array[i] = items[i] == '1';
      ListItems.SetValue(list, array);
    }
    ListSize.SetValue(list, size);
    ListVersion.SetValue(list, version);
    return list;
  }

  static string ShowList(List<bool> list) {
    var sb = new StringBuilder();
    foreach (bool b in (bool[])ListItems.GetValue(list)) sb.Append(b ? '1' : '0');
    return "l:" + ListSize.GetValue(list) + ":" + ListVersion.GetValue(list) + ":" + sb;
  }

  static void Set(object record, string name, string text) {
    var field = record.GetType().GetField(name);
    if (field == null) throw new Exception("unknown member " + name);
    var t = field.FieldType;
    if (t == typeof(bool)) field.SetValue(record, text == "1");
    else if (t == typeof(int)) field.SetValue(record, int.Parse(text));
    else if (t == typeof(string)) field.SetValue(record, text == "null" ? null : Unhex(text.Substring(2)));
    else field.SetValue(record, text == "null" ? null : MakeList(text));
  }

  static string Show(object value) {
    if (value == null) return "null";
    if (value is bool) return (bool)value ? "1" : "0";
    if (value is int) return value.ToString();
    if (value is string) return "s:" + Hex((string)value);
    return ShowList((List<bool>)value);
  }

  static List<KeyValuePair<string, object>> ReadCases(string path) {
    var cases = new List<KeyValuePair<string, object>>();
    object current = null;
    string name = null;
    foreach (var raw in File.ReadAllLines(path)) {
      var line = raw.Trim();
      if (line.Length == 0) continue;
      if (line.StartsWith("record ")) {
        var parts = line.Split(' ');
        current = parts[1] == "GameData" ? (object)new GameManager.GameData() : new Cheats.CheatData();
        name = parts[2];
      } else if (line == "end") {
        cases.Add(new KeyValuePair<string, object>(name, current));
        current = null;
      } else {
        int eq = line.IndexOf('=');
        Set(current, line.Substring(0, eq), line.Substring(eq + 1));
      }
    }
    return cases;
  }

  static int Main(string[] args) {
    var formatter = new BinaryFormatter();
    if (args.Length == 3 && args[0] == "write") {
      foreach (var c in ReadCases(args[1])) {
        using (var file = File.Create(Path.Combine(args[2], c.Key + ".dat"))) formatter.Serialize(file, c.Value);
      }
      return 0;
    }
    if (args.Length >= 2 && args[0] == "read") {
      for (int i = 1; i < args.Length; i++) {
        object record;
        using (var file = File.OpenRead(args[i])) record = formatter.Deserialize(file);
        var kind = record is GameManager.GameData ? "GameData" : "CheatData";
        Console.WriteLine("record " + kind + " " + Path.GetFileNameWithoutExtension(args[i]));
        foreach (var field in record.GetType().GetFields())
          Console.WriteLine(field.Name + "=" + Show(field.GetValue(record)));
        Console.WriteLine("end");
      }
      return 0;
    }
    if (args.Length == 3 && args[0] == "bench") {
      // Times the first record of the cases file through a memory stream, as a save and a load would.
      int n = int.Parse(args[1]);
      object record = ReadCases(args[2])[0].Value;
      var buffer = new MemoryStream();
      formatter.Serialize(buffer, record);
      byte[] bytes = buffer.ToArray();
      for (int i = 0; i < n / 10 + 1; i++) {  // warm-up: JIT and reflection caches
        formatter.Serialize(new MemoryStream(), record);
        formatter.Deserialize(new MemoryStream(bytes));
      }
      var watch = Stopwatch.StartNew();
      for (int i = 0; i < n; i++) formatter.Serialize(new MemoryStream(1024), record);
      double encode = watch.Elapsed.TotalMilliseconds * 1e6 / n;
      watch.Restart();
      for (int i = 0; i < n; i++) formatter.Deserialize(new MemoryStream(bytes));
      double decode = watch.Elapsed.TotalMilliseconds * 1e6 / n;
      Console.WriteLine("encode_ns " + encode.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
      Console.WriteLine("decode_ns " + decode.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
      return 0;
    }
    Console.Error.WriteLine("usage: write CASES OUTDIR | read FILE... | bench ITERATIONS CASES");
    return 2;
  }
}
