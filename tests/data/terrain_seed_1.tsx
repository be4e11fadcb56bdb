<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.0" name="terrain" tilewidth="32" tileheight="32" tilecount="32" columns="8">
 <properties>
  <property name="columns" value="--column 0=47,128,79,30 --column 1=80,144,64,20 --column 2=95,152,96,6 --column 3=111,167,95,4 --column 4=48,119,48,40"/>
  <property name="ground-columns" value="--ground-column 0=140,110,74,25 --ground-column 1=176,146,104,15 --ground-column 2=118,90,60,10 --ground-column 3=186,170,146,3 --ground-column 4=158,127,88,47"/>
  <property name="seed" value="1"/>
 </properties>
 <image source="terrain.png" width="256" height="128"/>
 <tile id="0" probability="1"/>
 <tile id="1" probability="1"/>
 <tile id="2" probability="1"/>
 <tile id="3" probability="1"/>
 <tile id="4" probability="1"/>
 <tile id="5" probability="1"/>
 <tile id="6" probability="1"/>
 <tile id="7" probability="1"/>
 <tile id="8" probability="1"/>
 <tile id="9" probability="1"/>
 <tile id="10" probability="1"/>
 <tile id="11" probability="1"/>
 <tile id="12" probability="1"/>
 <tile id="13" probability="1"/>
 <tile id="14" probability="1"/>
 <tile id="15" probability="1"/>
 <tile id="16" probability="1"/>
 <tile id="17" probability="1"/>
 <tile id="18" probability="1"/>
 <tile id="19" probability="1"/>
 <tile id="20" probability="1"/>
 <tile id="21" probability="1"/>
 <tile id="22" probability="1"/>
 <tile id="23" probability="1"/>
 <tile id="24" probability="1"/>
 <tile id="25" probability="1"/>
 <tile id="26" probability="1"/>
 <tile id="27" probability="1"/>
 <tile id="28" probability="1"/>
 <tile id="29" probability="1"/>
 <tile id="30" probability="1"/>
 <tile id="31" probability="1"/>
 <wangsets>
  <wangset name="Grass and ground" type="corner" tile="15">
   <wangcolor name="Grass" color="#307730" tile="15" probability="1"/>
   <wangcolor name="Ground" color="#9e7f58" tile="0" probability="1"/>
   <wangtile tileid="0" wangid="0,2,0,2,0,2,0,2"/>
   <wangtile tileid="1" wangid="0,2,0,2,0,2,0,1"/>
   <wangtile tileid="2" wangid="0,1,0,2,0,2,0,2"/>
   <wangtile tileid="3" wangid="0,1,0,2,0,2,0,1"/>
   <wangtile tileid="4" wangid="0,2,0,1,0,2,0,2"/>
   <wangtile tileid="5" wangid="0,2,0,1,0,2,0,1"/>
   <wangtile tileid="6" wangid="0,1,0,1,0,2,0,2"/>
   <wangtile tileid="7" wangid="0,1,0,1,0,2,0,1"/>
   <wangtile tileid="8" wangid="0,2,0,2,0,1,0,2"/>
   <wangtile tileid="9" wangid="0,2,0,2,0,1,0,1"/>
   <wangtile tileid="10" wangid="0,1,0,2,0,1,0,2"/>
   <wangtile tileid="11" wangid="0,1,0,2,0,1,0,1"/>
   <wangtile tileid="12" wangid="0,2,0,1,0,1,0,2"/>
   <wangtile tileid="13" wangid="0,2,0,1,0,1,0,1"/>
   <wangtile tileid="14" wangid="0,1,0,1,0,1,0,2"/>
   <wangtile tileid="15" wangid="0,1,0,1,0,1,0,1"/>
   <wangtile tileid="16" wangid="0,1,0,1,0,1,0,1"/>
   <wangtile tileid="17" wangid="0,2,0,2,0,2,0,2"/>
   <wangtile tileid="18" wangid="0,2,0,2,0,2,0,1"/>
   <wangtile tileid="19" wangid="0,1,0,2,0,2,0,2"/>
   <wangtile tileid="20" wangid="0,1,0,2,0,2,0,1"/>
   <wangtile tileid="21" wangid="0,2,0,1,0,2,0,2"/>
   <wangtile tileid="22" wangid="0,2,0,1,0,2,0,1"/>
   <wangtile tileid="23" wangid="0,1,0,1,0,2,0,2"/>
   <wangtile tileid="24" wangid="0,1,0,1,0,2,0,1"/>
   <wangtile tileid="25" wangid="0,2,0,2,0,1,0,2"/>
   <wangtile tileid="26" wangid="0,2,0,2,0,1,0,1"/>
   <wangtile tileid="27" wangid="0,1,0,2,0,1,0,2"/>
   <wangtile tileid="28" wangid="0,1,0,2,0,1,0,1"/>
   <wangtile tileid="29" wangid="0,2,0,1,0,1,0,2"/>
   <wangtile tileid="30" wangid="0,2,0,1,0,1,0,1"/>
   <wangtile tileid="31" wangid="0,1,0,1,0,1,0,2"/>
  </wangset>
 </wangsets>
</tileset>
