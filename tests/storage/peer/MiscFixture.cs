// Writes misc.bin, the fixture of tests/storage/MiscFixture.h: mcs -out:Ringshot.exe MiscFixture.cs && mono Ringshot.exe
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
[Serializable] public struct Inner { public int a; public string s; }
[Serializable] public class Misc {
  public string[] strs = { "a", null, null, "b", "a" };
  public object[] objs = { 1, "s", null, 2.5, new Inner{a=7, s="in"}, null, null, null };
  public int[] ints = { 1, -2, 3 };
  public Inner inner = new Inner{ a = 3, s = "x"};
  public object boxed = 42;
  public bool b = true; public long l = -5; public double d = 1.25; public char c = 'é'; public byte by = 200; public sbyte sb = -3;
  public short sh = -300; public ushort us = 60000; public uint ui = 4000000000; public ulong ul = 18000000000000000000; public decimal dec = 12.345m;
  public TimeSpan ts = TimeSpan.FromSeconds(1.5); public DateTime dt = new DateTime(2017,3,5,1,2,3, DateTimeKind.Utc);
  public int[,] rect = new int[2,2]; public int[][] jag = { new int[]{1}, null };
  public Misc self;
  public object[] many = new object[300];
}
public static class P {
  public static void Main(string[] a) {
    var ms = new MemoryStream();
    var m = new Misc(); m.self = m;
    new BinaryFormatter().Serialize(ms, m);
    var bytes = ms.ToArray();
    Console.WriteLine(BitConverter.ToString(bytes));
    File.WriteAllBytes("misc.bin", bytes);
  }
}
